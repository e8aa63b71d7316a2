#pragma once

#include <string>

// What a program is called and where its files go, handed in by the program at start so that
// the layers below it name no program of their own.
struct ProgramFacts {
    std::string caption;      // of the main window and every message box
    std::string desktopEntry; // the desktop entry the program's windows belong to
    int pageTitleId = 0;      // the static that holds a page's title
    std::string folderName;   // the name of its data folder and of the user's configuration folder
    std::string dataDirectory;     // where an installed program's data is
    std::string settingsDirectory; // where an installed program's default settings are
};
