// PLACEHOLDER: minimal recursive mutex and scope lock, kept only until the
// full mutex family (on-demand and thread-count-aware mutexes) lands.
#pragma once

#include <pthread.h>

class ZaMutex {
 public:
  ZaMutex() {
    pthread_mutexattr_t a;
    pthread_mutexattr_init(&a);
    pthread_mutexattr_settype(&a, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(&m_mutex, &a);
    pthread_mutexattr_destroy(&a);
  }
  ~ZaMutex() { pthread_mutex_destroy(&m_mutex); }
  ZaMutex(const ZaMutex&) = delete;
  ZaMutex& operator=(const ZaMutex&) = delete;
  void lock() { pthread_mutex_lock(&m_mutex); }
  void unlock() { pthread_mutex_unlock(&m_mutex); }

 private:
  pthread_mutex_t m_mutex;
};

class ZaMutexAutoLock {
 public:
  explicit ZaMutexAutoLock(ZaMutex& m) : m_mutex(m) { m_mutex.lock(); }
  ~ZaMutexAutoLock() { m_mutex.unlock(); }
  ZaMutexAutoLock(const ZaMutexAutoLock&) = delete;
  ZaMutexAutoLock& operator=(const ZaMutexAutoLock&) = delete;

 private:
  ZaMutex& m_mutex;
};
