/*
 * Lets mail tests talk to servers running as child processes, one taking SMTP mail and one serving
 * POP3. Each peer object owns a temporary folder that carries everything exchanged with its
 * process: certificates, settings, and the mail itself. The SMTP side is read back after sending,
 * by parsing the record file in that folder, while the POP3 side is fed by writing message files
 * for the server to find. A test calls start() first and uses the ports only if it returned true;
 * destroying the object stops the process.
 */
#pragma once
#include <QByteArray>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

namespace vx::test {

// A peer script of tests/peers run by Debian's python (the one with the packages).
class ScriptPeer {
public:
    // The process must end here, in the destructor body: m_dir is destroyed before m_proc, so its
    // folder would otherwise vanish under a running script.
    ~ScriptPeer() { stop(); }
    // Starts the script and waits for its "READY <port>" line.
    bool start(const QString& script, const QStringList& args)
    {
        m_proc.setProgram(QStringLiteral("/usr/bin/python3"));
        m_proc.setArguments(QStringList{QStringLiteral(VX_MAIL_PEERS_DIR "/") + script} + args);
        // Errors of the script show up in the test's own output, which leaves stdout to the READY
        // line.
        m_proc.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_proc.start();
        if (!m_proc.waitForStarted(10000)) return false;
        // Other lines are skipped. The second condition still drains complete lines already
        // buffered when the wait fails; 15 seconds of silence or an early exit ends in false.
        while (m_proc.waitForReadyRead(15000) || m_proc.canReadLine()) {
            while (m_proc.canReadLine()) {
                const QByteArray line = m_proc.readLine().trimmed();
                if (line.startsWith("READY ")) {
                    // "READY 2525" gives 2525, the text after the six characters of the prefix.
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
        // End of input on stdin is the signal to finish; a script still running after 10 seconds
        // is killed.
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
    // -nodes leaves the key without a passphrase, so a server can load it unattended. The
    // subjectAltName lets a client that connects by IP address match the certificate.
    p.start(QStringLiteral("openssl"),
            {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert, "-days", "2", "-subj",
             "/CN=localhost", "-addext", "subjectAltName=IP:127.0.0.1,DNS:localhost"});
    return p.waitForFinished(60000) && p.exitCode() == 0;
}

// Empty or false fields add no argument to the script's command line.
struct SmtpPeerOptions {
    QString auth{}; // "user:pass": AUTH required
    bool tls = false;
    QStringList refuse{};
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
        // The refused values go last, each as its own argument: auth "u:p" with refuse {a, b} ends
        // in --auth u:p --refuse a b.
        if (!o.refuse.isEmpty()) args << QStringLiteral("--refuse") << o.refuse;
        // The start() overloads here hide the inherited one, so it has to be named with its class.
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
    // Reads the whole record file again on each call, so a later call also sees newer mail. No
    // file yet means an empty list.
    QList<Transaction> transactions() const
    {
        QList<Transaction> out;
        QFile f(file(QStringLiteral("record.jsonl")));
        if (!f.open(QIODevice::ReadOnly)) return out;
        for (const QByteArray& line : f.readAll().split('\n')) {
            // The newline ending the last record leaves an empty piece after the split.
            if (line.trimmed().isEmpty()) continue;
            const QJsonObject o = QJsonDocument::fromJson(line).object();
            Transaction t;
            t.from = o.value("from").toString();
            for (const auto& v : o.value("to").toArray()) t.to << v.toString();
            // The message travels as base64 because JSON strings cannot hold arbitrary bytes.
            t.data = QByteArray::fromBase64(o.value("data").toString().toLatin1());
            t.login = o.value("login").toString();
            t.tls = o.value("tls").toBool();
            out << t;
        }
        return out;
    }
};

} // namespace vx::test

#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

namespace vx::test {

// A free loopback port (taken and given back at once).
inline int freePort()
{
    QTcpServer s;
    // Port 0 lets the system choose one.
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

// dovecot's POP3 server on loopback with a private configuration: one user from a
// passwd-file, its Maildir, TLS on a certificate of openssl, POP3 with STARTTLS and POP3S.
class DovecotPeer {
public:
    ~DovecotPeer() { stop(); }
    bool start(const QString& user, const QString& pass)
    {
        const QString root = m_dir.path();
        // QTemporaryDir is open to its owner only. Qt's flags use one hex digit each for owner,
        // user, group and other, so 0x7777 is read, write and enter for everybody.
        QFile::setPermissions(root, QFileDevice::Permissions(0x7777));
        if (!makeCertificate(path("cert.pem"), path("key.pem"))) return false;
        // "mail" is listed itself, before its subfolders, so that it gets the open permissions
        // too; mkpath alone would leave it with the default ones.
        for (const char* sub : {"mail", "mail/cur", "mail/new", "mail/tmp", "run"}) {
            QDir().mkpath(path(sub));
            QFile::setPermissions(path(sub), QFileDevice::Permissions(0x7777));
        }
        m_pop3 = freePort();
        // Two ports asked apart can be the same one, given back and handed out again.
        do m_pop3s = freePort();
        while (m_pop3s == m_pop3);
        QFile pw(path("passwd"));
        pw.open(QIODevice::WriteOnly);
        // The mail processes run as "nobody"; the folders above let it in.
        pw.write(QStringLiteral("%1:{PLAIN}%2:65534:65534::%3::\n").arg(user, pass, path("mail")).toUtf8());
        // Closing flushes the file, which the server must find complete when it starts.
        pw.close();
        QFile conf(path("dovecot.conf"));
        conf.open(QIODevice::WriteOnly);
        // The ~ in mail_location is the home field of the passwd line, so the Maildir is the
        // "mail" folder made above. Each %1 becomes the root folder, then %2 and %3 the two ports.
        conf.write(QStringLiteral(
                       "base_dir = %1/run\nstate_dir = %1/run\nlog_path = %1/dovecot.log\nprotocols = pop3\n"
                       "listen = 127.0.0.1\nssl = yes\nssl_cert = <%1/cert.pem\nssl_key = <%1/key.pem\n"
                       "disable_plaintext_auth = no\nauth_mechanisms = plain\nauth_failure_delay = 0\n"
                       "mail_location = maildir:~\nfirst_valid_uid = 1\n"
                       "passdb {\n  driver = passwd-file\n  args = %1/passwd\n}\n"
                       "userdb {\n  driver = passwd-file\n  args = %1/passwd\n}\n"
                       "service pop3-login {\n  chroot =\n  inet_listener pop3 {\n    port = %2\n  }\n"
                       "  inet_listener pop3s {\n    port = %3\n    ssl = yes\n  }\n}\n"
                       "service imap-login {\n  chroot =\n}\nservice anvil {\n  chroot =\n}\n")
                       .arg(root)
                       .arg(m_pop3)
                       .arg(m_pop3s)
                       .toUtf8());
        conf.close();
        m_proc.setProgram(QStringLiteral("/usr/sbin/dovecot"));
        // -F keeps dovecot in the foreground; otherwise it would detach and m_proc would lose the
        // process that stop() has to end.
        m_proc.setArguments({QStringLiteral("-F"), QStringLiteral("-c"), path("dovecot.conf")});
        m_proc.setProcessChannelMode(QProcess::ForwardedChannels);
        m_proc.start();
        if (!m_proc.waitForStarted(10000)) return false;
        // Dovecot is ready once its POP3 port accepts a connection. A refused attempt fails at
        // once, so 100 tries with their pauses take about 10 seconds, or up to 30 if each connect
        // times out.
        for (int i = 0; i < 100; ++i) {
            QTcpSocket probe;
            probe.connectToHost(QHostAddress::LocalHost, quint16(m_pop3));
            if (probe.waitForConnected(200)) return true;
            QThread::msleep(100);
        }
        return false;
    }
    void stop()
    {
        if (m_proc.state() == QProcess::NotRunning) return;
        m_proc.terminate();
        if (!m_proc.waitForFinished(10000)) {
            m_proc.kill();
            m_proc.waitForFinished(5000);
        }
    }
    // A message file dropped into the user's new mail.
    void add(const QString& name, const QByteArray& raw)
    {
        QFile f(path("mail/new/" + name));
        f.open(QIODevice::WriteOnly);
        f.write(raw);
        f.close();
        // The test's user creates the file but the server reads it as "nobody", hence read and
        // write for everybody.
        f.setPermissions(QFileDevice::Permissions(0x6666));
    }
    // Both folders count, since the server moves a message from new to cur once a session has seen
    // it; a message deleted over POP3 is in neither.
    int mails() const
    {
        return QDir(path("mail/new")).entryList(QDir::Files).size() + QDir(path("mail/cur")).entryList(QDir::Files).size();
    }
    int pop3() const { return m_pop3; }
    int pop3s() const { return m_pop3s; }
    QString cert() const { return path("cert.pem"); }
    QString path(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    QProcess m_proc;
    int m_pop3 = 0, m_pop3s = 0;
};

} // namespace vx::test
