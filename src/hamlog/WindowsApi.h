// <windows.h> without its GetClassName macro, which would otherwise rename
// HamlogTransport::GetClassName to GetClassNameA in every file that sees
// both. Win32 code of the Hamlog link includes this instead of <windows.h>.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX  // keep std::min and std::max usable
#endif
#include <windows.h>

#undef GetClassName
