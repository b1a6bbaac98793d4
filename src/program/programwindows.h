#pragma once
// The program's windows, handed to the application object: the one place that knows every
// window kind the application opens.

#include <memory>

class App;
class AppWindows;

std::unique_ptr<AppWindows> ProgramWindows(App& app);
// Installs them in `app` (the program at its start; tests that open windows, likewise).
void InstallProgramWindows(App& app);
