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

// Whether a build setting names a real address: not empty, and not one of the placeholder
// domains (example.org, example.com, example.net and their subdomains). Takes an e-mail address
// or a web address.
bool IsConfiguredAddress(const std::string& address);
// "Version 1.0.0, Qt 6.4.2": the program's full version and the Qt it runs on.
std::string VersionLineText(const std::string& version, const std::string& qtVersion);
// The licence line.
std::string LicenceText();
