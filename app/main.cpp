#include <clocale>
#include <cstdio>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "app/Application.h"

int main(int argc, char** argv) {
  // The help's texts in the user's language and charset.
  std::setlocale(LC_ALL, "");
  std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  if (!yikes::OpenDisplay()) return yikes::RunWithoutDisplay(std::move(arguments));
  try {
    yikes::TApplication app(std::move(arguments));
    return app.Run();
  } catch (const std::exception& e) {
    // No window to show it in.
    std::fprintf(stderr, "yikes: %s\n", e.what());
    return 1;
  }
}
