// The entry of the test programs that need GTK: the toolkit is set up once,
// before any test makes a window.
#include <gtest/gtest.h>
#include <gtkmm.h>

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  auto app = Gtk::Main(argc, argv);
  return RUN_ALL_TESTS();
}
