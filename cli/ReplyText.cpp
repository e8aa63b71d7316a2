/*
 * Splits a reply at each CR or LF and drops the empty pieces, so "a\r\n\r\nb" gives "a" and "b".
 */
#include "cli/ReplyText.h"

std::vector<std::string> ReplyText::Lines(std::string_view reply)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < reply.size()) {
        size_t end = reply.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
            end = reply.size();
        if (end > start)
            lines.emplace_back(reply.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}
