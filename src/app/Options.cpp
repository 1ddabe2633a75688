#include "app/Options.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {
bool parseInteger(const char* text, long long& value) {
  char* end = nullptr;
  value = std::strtoll(text, &end, 10);
  return end && *end == '\0' && *text != '\0';
}

bool parseReal(const char* text, double& value) {
  char* end = nullptr;
  value = std::strtod(text, &end);
  return end && *end == '\0' && *text != '\0' && std::isfinite(value);
}
}  // namespace

const char* optionsUsage() {
  return "usage: trackfall [--headless] [--data-dir DIR] [--assets DIR] [--dt SECONDS] [--seed N]\n"
         "                 [--clock LOCAL_SECONDS] [--script FILE|-] [--frames N]\n"
         "                 [--screenshot FILE.png --after-frames N] [--size WIDTHxHEIGHT]\n"
         "                 [--ads inert|desktop] [--ads-update-required true|false]\n"
         "       trackfall [--data-dir DIR] --export-save FILE | --import-save FILE\n";
}

std::optional<Options> parseOptions(int argc, char** argv, std::string& error) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view name = argv[i];
    auto value = [&]() -> const char* {
      if (i + 1 >= argc) return nullptr;
      return argv[++i];
    };
    long long integer = 0;
    double real = 0.0;
    if (name == "--headless") {
      options.headless = true;
      continue;
    }
    const char* text = value();
    if (!text) {
      error = std::string("missing value for ") + std::string(name);
      return std::nullopt;
    }
    if (name == "--data-dir") {
      options.dataDir = text;
    } else if (name == "--assets") {
      options.assetDir = text;
    } else if (name == "--script") {
      options.script = text;
    } else if (name == "--screenshot") {
      options.screenshot = text;
    } else if (name == "--export-save") {
      options.exportSave = text;
    } else if (name == "--import-save") {
      options.importSave = text;
    } else if (name == "--save-journal") {
      options.saveJournal = text;
    } else if (name == "--dt" && parseReal(text, real) && real > 0.0 && real <= 1.0) {
      options.frameSeconds = static_cast<float>(real);
    } else if (name == "--seed" && parseInteger(text, integer) && integer >= 0 && integer <= 0xFFFFFFFFLL) {
      options.seed = static_cast<std::uint32_t>(integer);
    } else if (name == "--clock" && parseInteger(text, integer)) {
      options.clock = integer;
    } else if (name == "--after-frames" && parseInteger(text, integer) && integer > 0) {
      options.afterFrames = integer;
    } else if (name == "--frames" && parseInteger(text, integer) && integer >= 0) {
      options.maxFrames = integer;
    } else if (name == "--ads" && (std::string_view(text) == "inert" || std::string_view(text) == "desktop")) {
      options.ads = text;
    } else if (name == "--ads-update-required" &&
               (std::string_view(text) == "true" || std::string_view(text) == "false")) {
      options.adsUpdateRequired = std::string_view(text) == "true";
    } else if (name == "--size") {
      int width = 0, height = 0;
      if (std::sscanf(text, "%dx%d", &width, &height) != 2 || width < 64 || height < 64 || width > 8192 ||
          height > 8192) {
        error = "bad --size " + std::string(text);
        return std::nullopt;
      }
      options.width = width;
      options.height = height;
    } else {
      error = "bad option " + std::string(name) + " " + text;
      return std::nullopt;
    }
  }
  return options;
}
