// The platform's SAX2 interfaces. Wine's msxml2.h declares the XML filter
// interface before its base and does not compile as C++ unless that
// interface counts as declared already; nothing here uses it.
#pragma once
#include <ole2.h>
#ifndef __ISAXXMLFilter_INTERFACE_DEFINED__
#define __ISAXXMLFilter_INTERFACE_DEFINED__
#endif
#include <msxml2.h>
