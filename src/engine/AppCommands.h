#pragma once

// Script commands for what the device does to the app and what the app asked of the device:
//   app pause|resume|focus|unfocus    as if the system had paused, resumed, focused or unfocused the app
//   app lose-context                  throw the graphics context away and make a new one, as a phone does
//   platform                          print the headless platform's requests as one line "platform [...]"
namespace AppCommands {
void install();
}
