#pragma once
#include <QByteArray>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vx::test {

// A peer script of tests/peers run by Debian's python (the one with the packages).
class ScriptPeer {
public:
    ~ScriptPeer() { stop(); }
    // Starts the script and waits for its "READY <port>" line.
    bool start(const QString& script, const QStringList& args)
    {
        m_proc.setProgram(QStringLiteral("/usr/bin/python3"));
        m_proc.setArguments(QStringList{QStringLiteral(VX_MAIL_PEERS_DIR "/") + script} + args);
        m_proc.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_proc.start();
        if (!m_proc.waitForStarted(10000)) return false;
        while (m_proc.waitForReadyRead(15000) || m_proc.canReadLine()) {
            while (m_proc.canReadLine()) {
                const QByteArray line = m_proc.readLine().trimmed();
                if (line.startsWith("READY ")) {
                    m_port = line.mid(6).toInt();
                    return true;
                }
            }
        }
        return false;
    }
    void stop()
    {
        if (m_proc.state() == QProcess::NotRunning) return;
        m_proc.closeWriteChannel();
        if (!m_proc.waitForFinished(10000)) {
            m_proc.kill();
            m_proc.waitForFinished(5000);
        }
    }
    int port() const { return m_port; }
    QString folder() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.filePath(name); }

protected:
    QProcess m_proc;
    QTemporaryDir m_dir;
    int m_port = 0;
};

// A self-signed certificate for 127.0.0.1 made by openssl.
inline bool makeCertificate(const QString& cert, const QString& key)
{
    QProcess p;
    p.start(QStringLiteral("openssl"),
            {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert, "-days", "2", "-subj",
             "/CN=localhost", "-addext", "subjectAltName=IP:127.0.0.1,DNS:localhost"});
    return p.waitForFinished(60000) && p.exitCode() == 0;
}

struct SmtpPeerOptions {
    QString auth; // "user:pass": AUTH required
    bool tls = false;
    QStringList refuse;
};

// The SMTP peer of aiosmtpd; each transaction it took is one record.
class SmtpPeer : public ScriptPeer {
public:
    bool start() { return start(SmtpPeerOptions{}); }
    bool start(const SmtpPeerOptions& o)
    {
        QStringList args{file(QStringLiteral("record.jsonl"))};
        if (!o.auth.isEmpty()) args << QStringLiteral("--auth") << o.auth;
        if (o.tls) {
            if (!makeCertificate(cert(), file(QStringLiteral("key.pem")))) return false;
            args << QStringLiteral("--tls") << cert() << file(QStringLiteral("key.pem"));
        }
        if (!o.refuse.isEmpty()) args << QStringLiteral("--refuse") << o.refuse;
        return ScriptPeer::start(QStringLiteral("smtppeer.py"), args);
    }
    QString cert() const { return file(QStringLiteral("cert.pem")); }
    struct Transaction {
        QString from;
        QStringList to;
        QByteArray data;
        QString login;
        bool tls = false;
    };
    QList<Transaction> transactions() const
    {
        QList<Transaction> out;
        QFile f(file(QStringLiteral("record.jsonl")));
        if (!f.open(QIODevice::ReadOnly)) return out;
        for (const QByteArray& line : f.readAll().split('\n')) {
            if (line.trimmed().isEmpty()) continue;
            const QJsonObject o = QJsonDocument::fromJson(line).object();
            Transaction t;
            t.from = o.value("from").toString();
            for (const auto& v : o.value("to").toArray()) t.to << v.toString();
            t.data = QByteArray::fromBase64(o.value("data").toString().toLatin1());
            t.login = o.value("login").toString();
            t.tls = o.value("tls").toBool();
            out << t;
        }
        return out;
    }
};

} // namespace vx::test
