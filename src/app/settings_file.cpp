// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/settings_file.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Reads and writes the screen settings as key = value text. load checks the file's kind, size and
// content in turn and carries the first problem in fault; while that stays empty it goes on to
// parse, and a fault becomes the warning. save writes a temporary file and renames it. Both clear
// warning_ first, so it describes the latest call.
std::string trim(const std::string& s) {
    const char* space = " \t\r\n";
    const std::size_t first = s.find_first_not_of(space);
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(space) - first + 1);
}

// A whole decimal number from low to high, or false.
bool number(const std::string& text, int low, int high, int& out) {
    // Six digits hold at most 999999, so the sum below cannot overflow a 32-bit int. Signs and
    // inner spaces are refused as non-digits.
    if (text.empty() || text.size() > 6) return false;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    if (value < low || value > high) return false;
    out = value;
    return true;
}

}  // namespace

SettingsFile::SettingsFile(std::string path) : path_(std::move(path)) {}

StartupSettings SettingsFile::defaults() { return StartupSettings{640, 480, 16, true}; }

StartupSettings SettingsFile::load() {
    warning_.clear();
    const fs::path file = fs::u8path(path_);
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    // Tested before ec, so a missing file counts as a first start and not as one that cannot be
    // read.
    if (status.type() == fs::file_type::not_found) return defaults();  // the first start

    std::string fault;
    std::string text;
    if (ec || status.type() != fs::file_type::regular) {
        fault = "it cannot be read";
    } else if (fs::file_size(file, ec) > MOST_BYTES || ec) {
        // When file_size fails it returns the largest value, which also passes the size test, so
        // ec decides which fault it was.
        fault = ec ? "it cannot be read" : "it is too large";
    } else {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream bytes;
        if (in) bytes << in.rdbuf();
        if (!in.good() && !in.eof()) fault = "it cannot be read";
        text = bytes.str();
        if (fault.empty() && text.size() > MOST_BYTES) fault = "it is too large";  // grew meanwhile
        if (fault.empty() && trim(text).empty()) fault = "it is empty";
    }
    StartupSettings settings = defaults();
    if (fault.empty()) fault = parse(text, settings);
    if (fault.empty()) return settings;
    warning_ = "Vorthanix: the settings in " + path_ + " are not used (" + fault + "); starting from the defaults";
    // parse may have filled part of settings before the fault: after width = 1280 and then a bad
    // height, 640 x 480 is returned, not a mixture.
    return defaults();
}

std::string SettingsFile::parse(const std::string& text, StartupSettings& settings) {
    std::istringstream lines(text);
    std::string line;
    // n counts blank and comment lines too, so it matches the line number an editor shows.
    for (int n = 1; std::getline(lines, line); ++n) {
        line = trim(line);
        if (line.empty() || line[0] == '#' || line[0] == ';') continue;
        if (line.front() == '[' && line.back() == ']') continue;  // sections only group the keys
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) return "line " + std::to_string(n) + " is not a setting";
        const std::string key = trim(line.substr(0, equals));
        const std::string value = trim(line.substr(equals + 1));
        int v = 0;
        bool good = true;
        if (key == "width") {
            good = number(value, 320, 16384, v);
            settings.width = v;
        } else if (key == "height") {
            good = number(value, 200, 16384, v);
            settings.height = v;
        } else if (key == "depth") {
            // 24 lies in the range but is refused by the second test.
            good = number(value, 16, 32, v) && (v == 16 || v == 32);
            settings.bitsPerPixel = v;
        } else if (key == "fullscreen") {
            good = number(value, 0, 1, v);
            settings.fullScreen = v == 1;
        }
        // An unknown key leaves good true and is passed over; a key given twice takes its last
        // value.
        if (!good) return "line " + std::to_string(n) + " has a bad " + key;
    }
    return {};
}

bool SettingsFile::save(const StartupSettings& settings) {
    warning_.clear();
    const fs::path file = fs::u8path(path_);
    const fs::path temporary = fs::u8path(path_ + ".tmp");
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    if (ec) {
        warning_ = "Vorthanix: the settings could not be written to " + path_;
        return false;
    }
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << "# Vorthanix settings, written by the game at its end\n"
            << "[screen]\n"
            << "width = " << settings.width << "\n"
            << "height = " << settings.height << "\n"
            << "depth = " << settings.bitsPerPixel << "\n"
            << "fullscreen = " << (settings.fullScreen ? 1 : 0) << "\n";
        // Flushing brings out a failed buffered write before the stream is tested; the block then
        // closes the file ahead of the rename.
        out.flush();
        if (!out) ec = std::make_error_code(std::errc::io_error);
    }
    if (!ec) fs::rename(temporary, file, ec);
    if (!ec) return true;
    // The failure is already decided, so ec may be reused and the removal's result does not
    // matter.
    fs::remove(temporary, ec);
    warning_ = "Vorthanix: the settings could not be written to " + path_;
    return false;
}
