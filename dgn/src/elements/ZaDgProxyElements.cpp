// Class boilerplate of the graphics element base and the proxy elements.
#include "dgn/elements/ZaDgProxyElements.h"

// Defines the graphics element base and four proxy classes for elements kept without a class of
// their own, simple or complex, with or without graphics.
ZA_DG_DEFINE_ELEMENT_MEMBERS(ZaDgGraphicsElement, ZaDgElement, 0xFFFF, 0xFF, nullptr)
ZaDgGraphicsElement::ZaDgGraphicsElement() : ZaDgElement(new CDGElementGeneral()) {}

// Each proxy names a creator that pairs it with its own implementation class, whereas the graphics
// base passes nullptr and makes its implementation in its constructor.
ZA_DG_DEFINE_ELEMENT_CLASS(ZaDgProxyElement, ZaDgElement, 0xFFFF, 0xFF,
                           (&zadgNewObjectWithImpl<ZaDgProxyElement, CDGElementUnknown>))
ZA_DG_DEFINE_ELEMENT_CLASS(ZaDgProxyGraphicsElement, ZaDgGraphicsElement, 0xFFFF, 0xFF,
                           (&zadgNewObjectWithImpl<ZaDgProxyGraphicsElement, CDGElementUnknownGraphics>))
ZA_DG_DEFINE_ELEMENT_CLASS(ZaDgComplexProxyElement, ZaDgElement, 0xFFFF, 0xFF,
                           (&zadgNewObjectWithImpl<ZaDgComplexProxyElement, CDGElementComplexUnknown>))
ZA_DG_DEFINE_ELEMENT_CLASS(ZaDgComplexProxyGraphicsElement, ZaDgGraphicsElement, 0xFFFF, 0xFF,
                           (&zadgNewObjectWithImpl<ZaDgComplexProxyGraphicsElement,
                                                   CDGElementComplexUnknownGraphics>))
