#include "about/about_texts.h"

const std::string& MakerMailAddress() {
    static const std::string address = TAVLERO_MAIL_ADDRESS;
    return address;
}

std::string MailLinkTarget(const std::string& address) { return "mailto:" + address; }

std::string WebLinkLabel(const std::string& address) {
    std::string label = address;
    if (const size_t scheme = label.find("://"); scheme != std::string::npos)
        label.erase(0, scheme + 3);
    if (!label.empty() && label.back() == '/' && label.find('/') == label.size() - 1)
        label.pop_back();
    return label;
}

namespace {

std::string EscapeHtml(const std::string& text) {
    std::string out;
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
    return "Tavlero \xC2\xA9 2026 the Tavlero contributors\n"
           "\n"
           "Auteurs :\tthe Tavlero contributors\n";
}

std::string TranslationCreditText() {
    return "Interface en fran\xC3\xA7"
           "ais : the Tavlero contributors, d\xC3\xA9"
           "cembre 2026";
}
