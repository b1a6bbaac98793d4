#pragma once

// The program entry: sets up the framework, the application object and runs the event loop.
int kvrMain(int argc, char** argv);
