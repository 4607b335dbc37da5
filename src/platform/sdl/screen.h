// The window that shows the display through the palette. Where graphics hardware draws, the
// display goes to a texture, is widened sharply to a whole multiple and scaled smoothly into the
// window, presented in step with the monitor's refresh. Where none does, the processor does the
// same scaling into the window for the rows that changed, paced by a frame limiter.
#pragma once

#include <string>

#include "platform/settings.h"

namespace platform::sdl::screen {

// Opens the window as the settings say (scaling, aspect, full screen, size, renderer, vsync).
// False, with the reason, when no window can be opened.
bool Open(const settings::Settings& settings, std::string& why);

// The display memory or the palette was written: shows it at the next refresh when something
// changed (true); false when nothing did, and the caller is to wait for that refresh.
bool Show();
// The window lost its picture or changed size: draws it again at once.
void Redraw();
// While the machine is paused: the picture last shown, dimmed, with the word PAUSED over it.
void ShowPaused(bool paused);
void ToggleFullscreen();
void RefreshRateChanged();
void Hide();
// The window's size, when it is a window (not full screen, nor minimised or maximised).
bool WindowedSize(int& width, int& height);
void Close();

}  // namespace platform::sdl::screen
