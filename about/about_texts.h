#pragma once
// What the about box says, apart from any widget.

#include <string>

// The maker's e-mail address (a build setting).
const std::string& MakerMailAddress();
// "mailto:" and the address.
std::string MailLinkTarget(const std::string& address);
// The address without its scheme and without a lone trailing "/":
// "https://tavlero.example.org/" gives "tavlero.example.org".
std::string WebLinkLabel(const std::string& address);
// A link for a label: the target escaped for HTML, the label as its text.
std::string LinkHtml(const std::string& target, const std::string& label);
// The credits: the maker and the year, the author and the contributors.
std::string CreditsText();
// The one-line credit for the French user interface.
std::string TranslationCreditText();
