#pragma once

// Script commands for what the device does to the app and what the app asked of the device:
//   app pause|resume|focus|unfocus    as if the system had paused, resumed, focused or unfocused the app
//   app lose-context                  throw the graphics context away and make a new one, as a phone does
//   platform                          print the headless platform's requests as one line "platform [...]"
//   screenshot FILE.png               save this frame as PNG once its scene step has run (a window run; else logged)
namespace AppCommands {
void install();
// Saves the shots asked for in this frame; the frame loop does it after each scene step, and once more when
// the run ends before one (a "quit" on the line after "screenshot").
void takePendingShots();
}
