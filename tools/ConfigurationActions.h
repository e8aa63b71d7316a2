#pragma once

class RouterDevice;
class Window;

// The tools page's save and restore of the router's configuration: a file dialog with `page`
// as its parent, the file, and the outcome told to the user. Success boxes are owned by
// `optionsPage`, failures by the frame; both pointers may be null.
void SaveConfiguration(Window* page, Window* optionsPage, RouterDevice& device);
// Nothing reaches the router unless the whole file is accepted.
void RestoreConfiguration(Window* page, Window* optionsPage, RouterDevice& device);
