#include <cstdio>
#include <exception>

#include "app/Application.h"

int main() {
  try {
    yikes::TApplication app;
    return app.Run();
  } catch (const std::exception& e) {
    // No window to show it in.
    std::fprintf(stderr, "yikes: %s\n", e.what());
    return 1;
  }
}
