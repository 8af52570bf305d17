// Opening addresses with the desktop's default handlers (QDesktopServices).
// Only addresses with a scheme are opened; nothing is run through a shell.
// A handler registered with QDesktopServices::setUrlHandler receives the
// request instead, which is how tests watch it.
#include "platform/shell.h"

#include "platform/gbk.h"

#include <QDesktopServices>
#include <QUrl>

#include <cstring>

namespace {

constexpr INT_PTR Opened = 42;
constexpr INT_PTR FileNotFound = 2;   // no address, or not an address
constexpr INT_PTR NoAssociation = 31; // no handler for it, or an unknown verb

} // namespace

// The address is GBK text. Characters outside ASCII travel percent-encoded
// as UTF-8, the form handlers read.
INT_PTR ShellExecute(HWND, const char *verb, const char *file, const char *, const char *, int)
{
    if (verb && *verb && std::strcmp(verb, "open") != 0)
        return NoAssociation;
    if (!file || !*file)
        return FileNotFound;
    const QUrl url(GbkToUnicode(file), QUrl::TolerantMode);
    if (!url.isValid() || url.scheme().isEmpty())
        return FileNotFound;
    return QDesktopServices::openUrl(url) ? Opened : NoAssociation;
}
