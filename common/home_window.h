#pragma once
// The way home from a work window: the main window, which lives above the work windows' libraries
// and is therefore reached through an opener set at start-up.
//
//   set_home_window_opener([] { open_main_window(); });   // start-up
//   open_home_window();                                   // a work window's back button

#include <functional>

namespace korvelin {

// An empty opener (the default, and in tests that do not set one) opens nothing.
void set_home_window_opener(std::function<void()> opener);
void open_home_window();

}  // namespace korvelin
