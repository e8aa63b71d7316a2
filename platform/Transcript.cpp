/*
 * Logs what the program shows and starts, one line per event. The event methods build a line,
 * several of them putting outside text through Quote, and pass it to Write, which adds it to the
 * text in memory and, once Open has succeeded, to the output as well.
 */
#include "platform/Transcript.h"

#include "platform/LastError.h"
#include "platform/TextFormat.h"

#include <cerrno>

Transcript::~Transcript()
{
    // Standard output is only borrowed, so it is flushed and left open for the rest of the
    // program.
    if (file && ownsFile)
        fclose(file);
    else if (file)
        fflush(file);
}

int Transcript::Open(const std::string& path)
{
    if (path == "-") {
        file = stdout;
        ownsFile = false;
        return 1;
    }
    file = fopen(path.c_str(), "w");
    if (!file) {
        SetLastError(errno);
        return 0;
    }
    ownsFile = true;
    return 1;
}

std::string Transcript::Quote(const std::string& value)
{
    std::string result = "\"";
    for (unsigned char c : value) {
        switch (c) {
        case '\n': result += "\\n"; break;
        case '\r': result += "\\r"; break;
        case '\t': result += "\\t"; break;
        case '\\': result += "\\\\"; break;
        case '"': result += "\\\""; break;
        default:
            // Other control bytes become hex, so ESC turns into \x1b. Bytes from 0x80 up pass
            // unchanged, which keeps UTF-8 intact; `c` must be unsigned for that, since a negative
            // char would test below 0x20.
            if (c < 0x20 || c == 0x7f)
                result += FormatText("\\x%02x", c);
            else
                result += static_cast<char>(c);
        }
    }
    return result + "\"";
}

void Transcript::PageShown(const std::string& title)
{
    Write("page " + Quote(title));
}

void Transcript::MessageShown(const std::string& caption, const std::string& text)
{
    Write("message " + Quote(caption) + " " + Quote(text));
}

void Transcript::FileDialogShown(bool save, const std::string& answer, bool cancelled)
{
    std::string line = save ? "file-dialog save " : "file-dialog open ";
    // The bare word cancel cannot be mistaken for a file of that name, which would appear in
    // quotes.
    Write(line + (cancelled ? std::string("cancel") : Quote(answer)));
}

void Transcript::ProgramStarted(const std::string& commandLine, bool started)
{
    Write((started ? "start " : "would start ") + Quote(commandLine));
}

void Transcript::WindowShown(const std::string& caption)
{
    Write("window " + Quote(caption));
}

void Transcript::ScriptAction(int line, const std::string& source)
{
    Write(FormatText("script %d: %s", line, source.c_str()));
}

void Transcript::ScriptFailure(int line, const std::string& source, const std::string& why)
{
    Write(FormatText("FAILED line %d: %s: %s", line, source.c_str(), why.c_str()));
}

void Transcript::Note(const std::string& text)
{
    Write(text);
}

void Transcript::Write(const std::string& line)
{
    text += line;
    text += '\n';
    if (file) {
        fputs(line.c_str(), file);
        fputc('\n', file);
        // Flushing after each line keeps the output complete up to the last event if the program
        // dies.
        fflush(file);
    }
}
