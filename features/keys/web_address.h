#pragma once
// The address a web-address key opens. The stored text is trimmed; a text
// with a scheme keeps it, any other gets "www." in front unless it holds
// "www." already, and "http://" before that. Only an http or https address
// with a host is opened: a local path or another scheme is refused, so a key
// can never start a program through the desktop's default handlers.
#include <optional>

#include "platform/cstring.h"

std::optional<CString> WebAddressToOpen(const CString& stored);
