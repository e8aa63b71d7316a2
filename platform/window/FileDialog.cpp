/*
 * Runs a file dialog as a modal state that someone else answers. DoModal announces the dialog to
 * the desktop's observers and loops until Complete accepts an answer or the program quits.
 * Complete checks a chosen path and may refuse it, which leaves the loop running. The path getters
 * read what the last accepted OK stored.
 */
#include "platform/window/FileDialog.h"

#include "platform/window/Desktop.h"
#include "platform/os/LastError.h"
#include "platform/window/WeakWindowRef.h"

#include <cerrno>
#include <sys/stat.h>

namespace {
bool Exists(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

std::string Directory(const std::string& path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    // "/a.cfg" gives "/", "/tmp/a.cfg" gives "/tmp", and a bare name gives the current directory.
    return slash == 0 ? "/" : path.substr(0, slash);
}
}

FileDialog::FileDialog(bool openDialog, const std::string& defaultExtension, const std::string& fileName,
    uint32_t flags, const std::string& filter, Window* parentWindow)
    : openDialog(openDialog), defaultExtension(defaultExtension), initialName(fileName), flags(flags),
      filters(ParseFilter(filter)), parent(parentWindow)
{
}

int FileDialog::DoModal()
{
    Desktop& desktop = TheDesktop();
    if (open || desktop.Loop().IsQuitting()) {
        SetLastError(ECANCELED);
        return 0;
    }
    open = true;
    // State from an earlier run is cleared before the dialog is announced, so an observer may call
    // Complete from within FileDialogOpened; the loop then returns at once.
    answered = false;
    result = 0;
    failure = 0;
    path.clear();
    // The owner may be destroyed while the loop runs, so it is held weakly and enabled again only
    // if it still exists.
    WeakWindowRef<> owner(parent ? parent->GetTopLevel() : nullptr);
    if (owner)
        owner->AddModalDisable();
    desktop.PushModal({nullptr, this});
    desktop.Notify([&](DesktopObserver& observer) { observer.FileDialogOpened(*this); });
    desktop.Loop().RunUntil([this] { return answered; });
    desktop.PopModal();
    if (owner)
        owner->RemoveModalDisable();
    open = false;
    // The loop ended by quitting, which counts as a failure with ECANCELED.
    if (!answered) {
        result = 0;
        failure = ECANCELED;
    }
    desktop.Notify([&](DesktopObserver& observer) { observer.FileDialogClosed(*this, result); });
    // Set after the observers have run, so their calls can't overwrite it. A cancel leaves the
    // last error alone.
    if (result == 0)
        SetLastError(failure);
    return result;
}

bool FileDialog::Complete(int answer, const std::string& answerPath, int error)
{
    if (!open || answered)
        return false;
    if (answer == kIdOk) {
        std::string chosen = answerPath;
        size_t slash = chosen.rfind('/');
        std::string name = slash == std::string::npos ? chosen : chosen.substr(slash + 1);
        if (name.empty())
            return false;
        // Only the last path component is searched for a dot: with extension "cfg",
        // "/my.dir/setup" becomes "/my.dir/setup.cfg". The existence checks below see the
        // completed name.
        if (!defaultExtension.empty() && name.find('.') == std::string::npos)
            chosen += "." + defaultExtension;
        if ((flags & FileDialogFlag::kFileMustExist) && !Exists(chosen))
            return false;
        if ((flags & FileDialogFlag::kPathMustExist) && !Exists(Directory(chosen)))
            return false;
        path = chosen;
    } else if (answer == 0) {
        // A failure reported without a code becomes EIO, so the last error is never 0 after a
        // failed run.
        failure = error != 0 ? error : EIO;
    } else {
        // Any other answer counts as a cancel.
        answer = kIdCancel;
    }
    result = answer;
    answered = true;
    return true;
}

std::string FileDialog::GetFileName() const
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string FileDialog::GetFileExt() const
{
    std::string name = GetFileName();
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

// Splits at the bars, then pairs description with patterns. "Config Files (*.cfg)|*.cfg||" gives
// three parts, the last one empty, and so one filter.
std::vector<FileDialog::Filter> FileDialog::ParseFilter(const std::string& filter)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (start < filter.size()) {
        size_t bar = filter.find('|', start);
        if (bar == std::string::npos)
            bar = filter.size();
        parts.push_back(filter.substr(start, bar - start));
        start = bar + 1;
    }
    std::vector<Filter> result;
    // A description without a partner is dropped, and an empty one ends the list.
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].empty())
            break;
        Filter entry {parts[i], {}};
        size_t from = 0;
        const std::string& patterns = parts[i + 1];
        while (from <= patterns.size()) {
            size_t semicolon = patterns.find(';', from);
            if (semicolon == std::string::npos)
                semicolon = patterns.size();
            // Skips empty patterns, so "*.cfg;;*.ini" gives two.
            if (semicolon > from)
                entry.patterns.push_back(patterns.substr(from, semicolon - from));
            from = semicolon + 1;
        }
        result.push_back(std::move(entry));
    }
    return result;
}
