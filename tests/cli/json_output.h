#pragma once
// tavlero-scan's JSON output as Qt reads it, for the tests that check its members.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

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
