#pragma once
#include <QDateTime>
#include <QList>
#include <QString>

#include "core/seam.h"

#include <memory>

namespace vx {

class Database;

// FAXSRV.DURUM: in the outbox, sent, or failed (a drop that did not succeed or a fax the
// server gave back). Failed faxes stay in the outbox with their mark.
enum FaxState { FaxOutbox = 0, FaxSent = 1, FaxFailed = 2 };

// The number as dialled: the own area code (TELBOLGEKOD) gives way to the in-city prefix
// (TELSEHIRICI), the other code of the same city gets the in-city prefix in front, other
// numbers longer than four characters the out-of-city prefix (TELSEHIRDISI).
QString faxDialString(const QString& number, const QString& areaCode, const QString& inCity, const QString& outCity);
// The dial string as a control line may hold it: digits, "+", "," and "w" only, so that a
// number cannot add lines or commands of its own.
QString faxControlDial(const QString& dial);
// A reference number as the file names and billing codes write it: "57".
QString faxRefText(double refNo);

// One fax of a send run.
struct FaxJob {
    double refNo = 0;
    QString document; // the file that goes out
    QString dial;     // the dial string
    QString recipient;
    bool cheapRate = false;
    bool coverPage = false;
    QString coverFile, coverSubject, coverNote;
};

// A fax the server received.
struct ReceivedFax {
    QString id, tsid;
    QDateTime end; // transmission end
    int pages = 0;
    double sizeKb = 0;
};

// A received fax filed as a document: "<id>_<yyyyMMdd_HHmmss>.tiff" (a name a file system holds).
QString receivedFaxFileName(const QString& id, const QDateTime& at);

// A fax back end (FAXSERVERTIP). The calls show their own messages.
class FaxBackend {
public:
    virtual ~FaxBackend() = default;
    virtual QString kind() const = 0;
    // Before a send run; false (after its message) when nothing can be sent.
    virtual bool connect(bool cheapRate) = 0;
    // False (after its message) when the fax did not leave.
    virtual bool send(const FaxJob& job) = 0;
    virtual void disconnect() {}
    // Brings the states of the user's faxes up to date.
    virtual void refreshStates(Database& db, const QString& kno) = 0;
    // Takes a fax that has not gone out back from the server.
    virtual void remove(double refNo) = 0;
    // Received faxes are kept by the Windows fax service only.
    virtual bool hasInbox() const { return false; }
    // The received faxes (at most 1000); false (after its message) when they cannot be read.
    virtual bool receivedFaxes(QList<ReceivedFax>& faxes)
    {
        faxes.clear();
        return false;
    }
    // Copies a received fax to a file; false (after its message) when it cannot.
    virtual bool copyReceived(const QString& id, const QString& path)
    {
        Q_UNUSED(id);
        Q_UNUSED(path);
        return false;
    }
};

// The back end of a FAXSERVERTIP value; none for a value of no known back end. Made through
// the seam, whose default knows the three back ends.
std::unique_ptr<FaxBackend> faxBackend(const QString& kind);
Seam<std::unique_ptr<FaxBackend>(const QString& kind)>& faxBackendSeam();

// The fax server that watches a folder: the copy "f<REFNO><ext>" and the control file
// "f<REFNO>.txt" go into PAZFAXPATH; the server answers "f<REFNO>.ok" or "f<REFNO>.err".
class GfiFaxBackend : public FaxBackend {
public:
    // The folder from PAZFAXPATH, empty when not set.
    GfiFaxBackend();
    explicit GfiFaxBackend(const QString& folder) : m_folder(folder) {}
    QString kind() const override { return QStringLiteral("GFIFAX"); }
    bool connect(bool cheapRate) override;
    bool send(const FaxJob& job) override;
    void refreshStates(Database& db, const QString& kno) override;
    void remove(double refNo) override;
    QString folder() const { return m_folder; }
    // The three lines of the control file, without their CR LF.
    static QStringList controlLines(const FaxJob& job);

private:
    QString file(double refNo, const QString& ext) const;
    QString m_folder;
};

} // namespace vx
