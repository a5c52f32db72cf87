// SPDX-License-Identifier: GPL-3.0-or-later
// Test doubles for the window's two dialog seams: message boxes that record what they were asked and
// answer from a queue, and file dialogs that record each request and answer with the names given.
// Each installs itself for its lifetime. Header-only, for the widget tests (they link tarnel_ui).
#pragma once

#include "app/FileDialogs.h"
#include "app/MessageBoxes.h"

#include <QPrinter>

#include <algorithm>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace tarnel::test {

// Answers each box with the next queued answer; with none queued, with `otherwise`, else with the
// box's Escape answer (what a user who backs out gets). Prompts take the next queued text; with none, they
// are cancelled.
class AnsweringBoxes : public MessageBoxes {
public:
    AnsweringBoxes() { install(this); }
    ~AnsweringBoxes() override { install(nullptr); }
    AnsweringBoxes(const AnsweringBoxes&) = delete;
    AnsweringBoxes& operator=(const AnsweringBoxes&) = delete;

    Answer ask(const Message& message) override {
        shown.push_back(message);
        if (onAsk)
            onAsk(message);
        if (answers.empty())
            return otherwise ? otherwise(message) : message.escapeAnswer;
        const Answer a = answers.front();
        answers.pop_front();
        return a;
    }

    std::optional<QString> askText(QWidget*, const QString& caption, const QString& label,
                                   const QString&) override {
        prompts << caption + QStringLiteral(": ") + label;
        if (texts.empty())
            return std::nullopt;
        const bool given = texts.front().has_value();
        const QString text = texts.front().value_or(QString());
        texts.pop_front();
        if (!given)
            return std::nullopt;
        return text;
    }

    // The answer of a user who goes on with what the command set out to do: Send anyway, Discard (the
    // unsaved-changes question), else the box's Escape answer.
    static Answer goOn(const Message& m) {
        for (const Answer a : {Answer::SendAnyway, Answer::Discard})
            if (std::find(m.buttons.begin(), m.buttons.end(), a) != m.buttons.end())
                return a;
        return m.escapeAnswer;
    }

    // The texts of the boxes shown so far.
    QStringList shownTexts() const {
        QStringList t;
        for (const Message& m : shown)
            t << m.text;
        return t;
    }
    // The texts of the boxes shown so far that were not questions.
    QStringList messageTexts() const {
        QStringList t;
        for (const Message& m : shown)
            if (m.icon != QMessageBox::Question)
                t << m.text;
        return t;
    }
    void clear() {
        shown.clear();
        prompts.clear();
    }

    std::vector<Message> shown;
    std::deque<Answer> answers;
    std::deque<std::optional<QString>> texts;
    QStringList prompts;
    std::function<void(const Message&)> onAsk;       // runs as a box is shown, before it is answered
    std::function<Answer(const Message&)> otherwise; // the answer when none is queued
};

// Answers each file dialog with the next queued name (none queued, or an empty one: cancelled), and
// the print dialog by printing into a PDF file when one is named.
class AnsweringFileDialogs : public FileDialogs {
public:
    AnsweringFileDialogs() { install(this); }
    ~AnsweringFileDialogs() override { install(nullptr); }
    AnsweringFileDialogs(const AnsweringFileDialogs&) = delete;
    AnsweringFileDialogs& operator=(const AnsweringFileDialogs&) = delete;

    QString chooseFile(const FileRequest& request) override {
        requests.push_back(request);
        if (names.empty())
            return {};
        const QString name = names.front();
        names.pop_front();
        return name;
    }

    bool choosePrinter(QWidget*, QPrinter& printer) override {
        ++printDialogs;
        if (pdf.isEmpty())
            return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    }

    std::vector<FileRequest> requests;
    std::deque<QString> names;
    QString pdf; // the print dialog's answer: print into this file (empty: cancelled)
    int printDialogs = 0;
};

} // namespace tarnel::test
