#include "app/Application.h"

int main() {
  yikes::TApplication app;
  return app.Run();
}
