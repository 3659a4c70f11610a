// What the fuzz targets share: a scratch data folder that is the working directory, a fresh
// program state on the headless platform, and a user who answers every window (the first of
// "REPLAY", "Exit", "Return", "OK", "No", "Don't Replay" it offers, else its first button).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/headless/headless.h"

namespace tc::fuzz {

// Called once per input: GLOBAL reset, palette and metrics for a 1920 × 1080 screen, the
// headless platform installed with the answering user, the data folder emptied.
headless::HeadlessPlatform& freshProgram();

// Writes bytes to a file of the scratch folder (path relative to it).
void writeBytes(const std::string& path, const std::uint8_t* data, std::size_t size);

}  // namespace tc::fuzz
