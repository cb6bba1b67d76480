// Names the failing row of a table-driven test.
#pragma once

#include <iterator>
#include <memory>
#include <string>

/// "row N" for `row`, an element of `table` (an array or a contiguous
/// container), for SCOPED_TRACE inside a loop over the table.
template <class Table, class Row>
std::string tableRow(const Table& table, const Row& row) {
  return "row " + std::to_string(std::addressof(row) - std::addressof(*std::begin(table)));
}
