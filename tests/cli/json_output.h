#pragma once
// tavlero-scan's JSON output as Qt reads it, for the tests that check its members.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <string>
#include <vector>

#include "cli_test_support.h"

// The array of files; a parse failure fails the test and shows the output.
inline QJsonArray JsonOutput(const RunResult& r) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(r.out), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString() << "\n"
                                                     << r.out;
    EXPECT_TRUE(doc.isArray());
    return doc.array();
}

// The JSON object of the one file at `path`, scanned with `options` besides "--format json".
inline QJsonObject JsonOfOneFile(const std::string& path, const std::vector<std::string>& options) {
    std::vector<std::string> args = {"--format", "json"};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back(path);
    const RunResult r = RunScan(args);
    const QJsonArray a = JsonOutput(r);
    EXPECT_EQ(a.size(), 1) << r.out;
    return a.isEmpty() ? QJsonObject() : a[0].toObject();
}
