#pragma once
#include <string>

// The app's page in the store, opened in the system's browser.
namespace StorePage {
void open(const std::string& address);
}
