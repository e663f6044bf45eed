#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <functional>

// Answers every modal message box that opens while it lives, and records what each said.
class MessageCatcher : public QObject {
public:
    struct Message {
        QMessageBox::Icon icon;
        QString title;
        QString text;
        Qt::TextFormat format;
    };

    MessageCatcher()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            m_messages.push_back({box->icon(), box->windowTitle(), box->text(), box->textFormat()});
            for (QAbstractButton* button : box->buttons()) {
                if (!m_answer.isEmpty() && button->text() == m_answer) {
                    m_answer.clear();
                    if (m_beforeAnswer)
                        m_beforeAnswer();
                    button->click();
                    return;
                }
            }
            box->done(QMessageBox::Ok);
        });
        m_timer.start(5);
    }

    const QList<Message>& Messages() const { return m_messages; }
    QStringList Texts() const
    {
        QStringList texts;
        for (const Message& message : m_messages)
            texts << message.text;
        return texts;
    }
    void Clear() { m_messages.clear(); }

    // The next box that offers a button of this caption is answered with it, once `before` has
    // run (a change to the disk while the box waits, say).
    void AnswerWith(const QString& button, std::function<void()> before = {})
    {
        m_answer = button;
        m_beforeAnswer = std::move(before);
    }

private:
    QTimer m_timer;
    QList<Message> m_messages;
    QString m_answer;
    std::function<void()> m_beforeAnswer;
};
