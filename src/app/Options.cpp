/*
 * Turns the command line into an Options value and prints the help, both from one table of flags.
 * The parser looks each argument up in that table, takes the following argument as the value if
 * the entry names one, and hands it to the entry's handler. A handler either stores the value and
 * answers an empty string, or stores nothing and answers a description of what is valid, which
 * becomes part of the error. A flag added to the table is therefore parsed and listed in the help
 * at once, whereas the script commands in the help are text kept by hand.
 */
#include "app/Options.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string_view>

#include "engine/LocalClock.h"
#include "engine/ScriptDriver.h"

namespace {
// Taken from the script driver, so --frames, --after-frames and the help's "frames N" state the
// same limit.
constexpr long long kMostFrames = ScriptDriver::kMostFrames;

// Answers nothing unless the entire text is a decimal number within low and high, both included.
std::optional<long long> wholeNumber(std::string_view text, long long low, long long high) {
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character that doesn't fit, so the end check is what refuses
  // "12x". It also takes no leading space or plus sign, so " 5" and "+5" fail, and a number too
  // big for long long comes back as an error instead of wrapping.
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < low || value > high)
    return std::nullopt;
  return value;
}

// One flag: its value's name (none for a switch), what it does, and how it applies its value (an
// empty answer) or what a valid value is.
struct Flag {
  const char* name;
  // Null marks a switch: the parser then leaves the next argument alone and passes an empty value.
  const char* value;
  const char* help;
  // The view points into argv, so a handler copies what it keeps. A non-empty answer means refusal
  // and has to read on from "expected".
  std::function<std::string(Options&, std::string_view)> apply;
};

// Worded to complete the parser's message: range(1, 9) gives "expected a whole number from 1 to
// 9".
std::string range(long long low, long long high) {
  return "a whole number from " + std::to_string(low) + " to " + std::to_string(high);
}

const std::vector<Flag>& flags() {
  // Built on the first call and constant afterwards, which keeps the pointers findFlag answers
  // valid. The order here is the order in the help.
  static const std::vector<Flag> table = {
      {"--help", nullptr, "print this help and end", [](Options& o, std::string_view) { o.showHelp = true; return std::string(); }},
      {"-h", nullptr, "the same as --help", [](Options& o, std::string_view) { o.showHelp = true; return std::string(); }},
      {"--version", nullptr, "print the version and end",
       [](Options& o, std::string_view) { o.showVersion = true; return std::string(); }},
      {"--headless", nullptr, "run without window or sound, at a fixed frame time; every log line goes to standard output",
       [](Options& o, std::string_view) { o.headless = true; return std::string(); }},
      {"--verbose", nullptr, "show every log line on the terminal (a window without a script shows warnings and errors only)",
       [](Options& o, std::string_view) { o.verbose = true; return std::string(); }},
      {"--bench", nullptr, "a window drawing unpaced frames (each still 1/30 s of game time); the script's \"bench LABEL N\" times N of them",
       [](Options& o, std::string_view) { o.bench = true; return std::string(); }},
      {"--data-dir", "DIR", "where the save and the log live (default $XDG_DATA_HOME/trackfall, else ~/.local/share/trackfall)",
       [](Options& o, std::string_view v) { o.dataDir = v; return std::string(); }},
      {"--assets", "DIR", "the packaged assets (default: assets beside the executable)",
       [](Options& o, std::string_view v) { o.assetDir = v; return std::string(); }},
      {"--dt", "SECONDS", "frame time of headless runs and captures (default 1/30); given, a window run keeps it too",
       [](Options& o, std::string_view v) {
         // strtod needs a terminating zero, which a string_view doesn't promise, hence the copy.
         const std::string text(v);
         char* end = nullptr;
         const double seconds = std::strtod(text.c_str(), &end);
         // The range test is negated as a whole so that "nan" is refused too: each comparison with
         // NaN is false. The end check refuses trailing text such as "0.5s".
         if (text.empty() || end != text.c_str() + text.size() || !(seconds > 0.0 && seconds <= 1.0))
           return std::string("seconds above 0 and at most 1");
         o.frameSeconds = static_cast<float>(seconds);
         o.fixedFrames = true;
         return std::string();
       }},
      {"--seed", "N", "seed of the random source (default: from the time)",
       [](Options& o, std::string_view v) {
         // The upper bound is the largest 32-bit value, so the cast below loses nothing.
         const auto seed = wholeNumber(v, 0, 0xFFFFFFFFLL);
         if (!seed) return range(0, 0xFFFFFFFFLL);
         o.seed = static_cast<std::uint32_t>(*seed);
         return std::string();
       }},
      {"--clock", "LOCAL_SECONDS", "start the local clock here, seconds since 1970 (default: the system clock)",
       [](Options& o, std::string_view v) {
         const auto clock = wholeNumber(v, LocalClock::kEarliestSeconds, LocalClock::kLatestSeconds);
         if (!clock) return range(LocalClock::kEarliestSeconds, LocalClock::kLatestSeconds);
         o.clock = *clock;
         return std::string();
       }},
      {"--script", "FILE|-", "drive the game from a script file, or - for standard input (commands below)",
       [](Options& o, std::string_view v) { o.script = v; return std::string(); }},
      {"--frames", "N", "end after N frames",
       [](Options& o, std::string_view v) {
         // Zero is accepted here, unlike for --after-frames. The default of -1 can't be typed, so
         // it stays distinct from every given count.
         const auto frames = wholeNumber(v, 0, kMostFrames);
         if (!frames) return range(0, kMostFrames);
         o.maxFrames = *frames;
         return std::string();
       }},
      {"--screenshot", "FILE.png", "save the frame as PNG after --after-frames frames, then end (needs a window)",
       [](Options& o, std::string_view v) { o.screenshot = v; return std::string(); }},
      {"--after-frames", "N", "frames before the screenshot",
       [](Options& o, std::string_view v) {
         const auto frames = wholeNumber(v, 1, kMostFrames);
         if (!frames) return range(1, kMostFrames);
         o.afterFrames = *frames;
         return std::string();
       }},
      {"--size", "WIDTHxHEIGHT", "window size in pixels (default 540x960)",
       [](Options& o, std::string_view v) {
         // Splits at the first x: "800x600" gives 800 and 600, while "800x600x2" leaves "600x2"
         // for the height, which wholeNumber refuses. Without an x both stay empty.
         const size_t x = v.find('x');
         const auto width = x == std::string_view::npos ? std::nullopt : wholeNumber(v.substr(0, x), 64, 8192);
         const auto height = x == std::string_view::npos ? std::nullopt : wholeNumber(v.substr(x + 1), 64, 8192);
         // Both halves are checked before either is stored, so a width never changes without its
         // height.
         if (!width || !height) return std::string("WIDTHxHEIGHT, each from 64 to 8192");
         o.width = static_cast<int>(*width);
         o.height = static_cast<int>(*height);
         return std::string();
       }},
      {"--ads", "inert|desktop", "the advert bridge: inert answers no advert, desktop shows a stand-in (default desktop)",
       [](Options& o, std::string_view v) {
         if (v != "inert" && v != "desktop") return std::string("inert or desktop");
         o.ads = v;
         return std::string();
       }},
      {"--ads-update-required", "true|false", "the desktop advert provider asks for a store update (default false)",
       [](Options& o, std::string_view v) {
         // Anything but the two exact words is refused, so a misspelt "True" isn't quietly read as
         // false.
         if (v != "true" && v != "false") return std::string("true or false");
         o.adsUpdateRequired = v == "true";
         return std::string();
       }},
      {"--tutorial", "on|off", "off starts as a player who has done every lesson (default on)",
       [](Options& o, std::string_view v) {
         if (v != "on" && v != "off") return std::string("on or off");
         o.tutorial = v == "on";
         return std::string();
       }},
      {"--export-save", "FILE", "copy the save to FILE and end",
       [](Options& o, std::string_view v) { o.exportSave = v; return std::string(); }},
      {"--import-save", "FILE", "replace the save by FILE once it checks out, and end",
       [](Options& o, std::string_view v) { o.importSave = v; return std::string(); }},
      {"--save-journal", "FILE", "for kill tests: write every committed state of the save to FILE",
       [](Options& o, std::string_view v) { o.saveJournal = v; return std::string(); }},
  };
  return table;
}

// Matches the full name only, so "--seed=5" and shortened names are not found; answers null then.
const Flag* findFlag(std::string_view name) {
  for (const Flag& flag : flags())
    if (name == flag.name) return &flag;
  return nullptr;
}
}  // namespace

const char* optionsUsageLine() { return "usage: trackfall [OPTIONS]; trackfall --help explains them"; }

std::string optionsHelp() {
  std::string text =
      "usage: trackfall [OPTIONS]\n"
      "Trackfall, an idle railway builder. Without options it opens a window and plays.\n\nOptions:\n";
  for (const Flag& flag : flags()) {
    std::string left = std::string("  ") + flag.name + (flag.value ? std::string(" ") + flag.value : "");
    // Pads the left column to 28 characters, or by one space if the flag is longer: "  --dt
    // SECONDS" grows from 14 to 28, "  --ads-update-required true|false" from 34 to 35.
    left.resize(std::max<size_t>(left.size() + 1, 28), ' ');
    text += left + flag.help + "\n";
  }
  // The frame limit and the kill exit code are inserted from the driver's constants, so those two
  // follow a change there.
  text +=
      "\nScript commands (one a line; \"#\" starts a comment; a bad line ends the run with exit code 2):\n"
      "  frames N                  let N frames pass (0 to " + std::to_string(kMostFrames) + ")\n"
      "  seconds S                 let S seconds of frame time pass\n"
      "  until PATH VALUE S        wait until the dump's PATH (e.g. Build/mStatus) reads VALUE, at most S seconds\n"
      "  step S                    one frame S seconds long\n"
      "  pointer down|up|move X Y  the pointer, in pixels from the bottom-left corner\n"
      "  press PATH                click the interface widget at PATH\n"
      "  order ID                  order a building as the build menu does (kept at the next save)\n"
      "  clock +S | -S | T         move the local clock by S seconds, or set it to T\n"
      "  dump                      print the game's state as one line \"dump {...}\"\n"
      "  view PATH                 print where the scene object PATH is on screen (windowed runs)\n"
      "  screenshot FILE.png       save the frame as PNG at its end; the next line runs in the next frame (windowed runs)\n"
      "  app pause|resume|focus|unfocus|lose-context   what the system tells the app\n"
      "  platform                  print the requests made of the platform (headless runs)\n"
      "  ad TYPE ID rewarded|interstitial|free [INDEX]  ask for an advert as an offer's button does\n"
      "  advert skip|close         press the desktop advert's Skip or Close button\n"
      "  gift open SpeedUp|GiftDrone|FreeBuild [free]   open an offer as the game does\n"
      "  gift close                answer the front offer with Close\n"
      "  drone tap [DX DY]         tap the flying drone, or DX DY units beside it\n"
      "  bench LABEL N             time the next N frames, unpaced, against empty frames (--bench runs)\n"
      "  echo TEXT                 print TEXT\n"
      "  quit                      end the run (exit code 0)\n"
      "  kill                      end the process at once, as a crash would (exit code " +
      std::to_string(ScriptDriver::kKillExitCode) + ")\n";
  return text;
}

// Stops at the first bad argument and drops what was gathered so far; `error` is written only in
// that case. A repeated flag overwrites its earlier value, so the last one wins. --help doesn't
// end the parsing, so a bad option after it is still an error.
std::optional<Options> parseOptions(int argc, char** argv, std::string& error) {
  Options options;
  // Starts at 1 because argv[0] is the program's name; with no further arguments the defaults are
  // answered.
  for (int i = 1; i < argc; ++i) {
    const std::string_view name = argv[i];
    const Flag* flag = findFlag(name);
    if (!flag) {
      error = "unknown option \"" + std::string(name) + "\"";
      return std::nullopt;
    }
    std::string_view value;
    if (flag->value) {
      if (i + 1 >= argc) {
        error = std::string(name) + " needs a value: " + flag->value;
        return std::nullopt;
      }
      // The extra step of i keeps the value from being read as a flag itself. It is taken whatever
      // it starts with, which lets "--script -" through.
      value = argv[++i];
    }
    // An empty answer means the value was stored. For "--ads none" the handler answers "inert or
    // desktop", giving: bad value "none" for --ads: expected inert or desktop.
    if (const std::string valid = flag->apply(options, value); !valid.empty()) {
      error = "bad value \"" + std::string(value) + "\" for " + std::string(name) + ": expected " + valid;
      return std::nullopt;
    }
  }
  return options;
}
