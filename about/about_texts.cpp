/*
 * Supplies the wording of the about box and decides whether an address set by the build is real.
 * The fixed texts are returned untranslated, marked for the catalogue under the context "About",
 * and the dialog translates them; VersionLineText translates by itself because it fills in values.
 * IsConfiguredAddress reduces an address to its host and compares that with the placeholder
 * domains, and the main frame uses it for the donation address too.
 */
#include "about/about_texts.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QtGlobal>

#include "platform/shown_text.h"

const std::string& MakerMailAddress() {
    static const std::string address = TAVLERO_MAIL_ADDRESS;
    return address;
}

std::string MailLinkTarget(const std::string& address) { return "mailto:" + address; }

std::string WebLinkLabel(const std::string& address) {
    std::string label = address;
    if (const size_t scheme = label.find("://"); scheme != std::string::npos)
        label.erase(0, scheme + 3);
    // The first slash must also be the last character: "tavlero.example.org/" loses it,
    // "tavlero.example.org/help/" keeps its final slash.
    if (!label.empty() && label.back() == '/' && label.find('/') == label.size() - 1)
        label.pop_back();
    return label;
}

namespace {

// The host of a web address, or the domain of an e-mail address, in lower case.
std::string HostOf(const std::string& address) {
    std::string host = address;
    if (const size_t at = host.rfind('@'); at != std::string::npos) host.erase(0, at + 1);
    // The scheme goes before the cut at "/:?#", because its own colon would otherwise end the host
    // at "https".
    if (const size_t scheme = host.find("://"); scheme != std::string::npos)
        host.erase(0, scheme + 3);
    if (const size_t end = host.find_first_of("/:?#"); end != std::string::npos) host.erase(end);
    for (char& c : host)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    while (!host.empty() && host.back() == '.') host.pop_back();
    return host;
}

bool IsPlaceholderDomain(const std::string& host) {
    for (const std::string domain : {"example.org", "example.com", "example.net"}) {
        if (host == domain) return true;
        // The character before the suffix must be a dot: "tavlero.example.org" has one at index 7
        // and matches, "myexample.org" has "y" at index 1 and does not.
        if (host.size() > domain.size() &&
            host.compare(host.size() - domain.size(), domain.size(), domain) == 0 &&
            host[host.size() - domain.size() - 1] == '.')
            return true;
    }
    return false;
}

std::string EscapeHtml(const std::string& text) {
    std::string out;
    // One pass over the input, so the & of an entity just written is not escaped again.
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace

std::string LinkHtml(const std::string& target, const std::string& label) {
    return "<a href=\"" + EscapeHtml(target) + "\">" + EscapeHtml(label) + "</a>";
}

// The program is credited to its contributors as a body; no one is named who did not sign.
std::string CreditsText() {
    // QT_TRANSLATE_NOOP leaves the string as it is, so an edit here, even to the TAB or the line
    // breaks, needs the same edit in the catalogue.
    return QT_TRANSLATE_NOOP("About",
                             "Tavlero © 2026 the Tavlero contributors\n"
                             "\n"
                             "Auteurs :\tthe Tavlero contributors\n");
}

std::string TranslationCreditText() {
    return QT_TRANSLATE_NOOP("About",
                             "Interface en français : the Tavlero contributors, décembre 2026");
}

bool IsConfiguredAddress(const std::string& address) {
    const std::string host = HostOf(address);
    return !host.empty() && !IsPlaceholderDomain(host);
}

std::string VersionLineText(const std::string& version, const std::string& qtVersion) {
    // Translated before the values go in: the catalogue knows the pattern with %1 and %2, not the
    // finished line.
    return FilledText(QCoreApplication::translate("About", "Version %1, Qt %2"),
                      {version, qtVersion});
}

std::string LicenceText() {
    return QT_TRANSLATE_NOOP(
        "About",
        "Licence : GPL-3.0-or-later (GNU General Public License, version 3 ou ultérieure)");
}
