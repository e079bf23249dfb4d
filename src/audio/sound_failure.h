// SPDX-License-Identifier: GPL-3.0-or-later
// Thrown after the sound system has shown a failure message that ends the
// program ("... Press OK to exit"): the entry point catches it and returns
// without a second message, so every owner's destructor runs on the way out.
#pragma once

#include <stdexcept>
#include <string>

class SoundFailure : public std::runtime_error {
public:
    explicit SoundFailure(const std::string& message) : std::runtime_error(message) {}
};
