#pragma once
// Hooks the about box and the help viewer into the application: the About command shows the
// about box, and the help item opens the help viewer from every window that leaves it to the
// application.
class App;
void RegisterWebExtras(App& app);
