#pragma once
#include <QObject>
#include <QStringList>
#include <QUrl>

namespace vx::testing {

// Catches the files the program hands the desktop to open, while it lives.
class OpenedFiles : public QObject {
    Q_OBJECT
public:
    OpenedFiles();
    ~OpenedFiles() override;
    QStringList paths;
public slots:
    void open(const QUrl& url);
};

} // namespace vx::testing
