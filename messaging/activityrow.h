#pragma once
#include <QDateTime>
#include <QString>

namespace vx {

class Database;

// An activity written for a message that went to an account (SMS, fax), with its revision
// copy, in the caller's transaction.
struct MessageActivity {
    double gorusNo = 0;
    QString kodu, islah, aktivite, hangiYolla, gorusen, aciklama;
    QDateTime tarih;
    QDateTime basSaat, bitSaat; // left empty when invalid
    double teklifNo = 0, sipNo = 0, pazPrjNo = 0;
};
void insertMessageActivity(Database& db, const MessageActivity& a);

} // namespace vx
