// Reads an XML-RPC method response with Qt's XML reader (QXmlStreamReader)
// into plain values (XmlRpcValue.h): the value or the fault, or what kept
// it from being one: a document cut short, or one that is not XML or not a
// method response (a DTD, an unknown type, text beside a typed value,
// values nested deeper than any answer needs).
#pragma once

#include <QByteArray>

#include "rig/XmlRpcValue.h"

namespace korvex::rig {

// Arrays and structs inside each other deeper than this are no answer.
inline constexpr int kXmlRpcDepthLimit = 32;

XmlRpcResponse ReadXmlRpcResponse(const QByteArray& body);

}  // namespace korvex::rig
