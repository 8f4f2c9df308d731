// File names on POSIX systems are bytes: the file system's encoding turns them into text and back,
// and a name that is not UTF-8 (a folder named in Windows-1251) keeps every byte.

#include "ui/platform.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace tamvelor {

QUrl Platform::documentUrl(const std::string& pathBytes) {
    // A name decoded to text and back would lose the bytes that are not UTF-8 (a folder named
    // in Windows-1251); percent-encoded, they reach the viewer as they lie on the disk.
    if (pathBytes.empty() || pathBytes.front() != '/')
        return QUrl::fromLocalFile(QFileInfo(pathText(pathBytes)).absoluteFilePath());
    return QUrl::fromEncoded("file://" + QByteArray::fromStdString(pathBytes).toPercentEncoding("/"), QUrl::StrictMode);
}

std::string Platform::pathBytes(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

QString Platform::pathText(const std::string& bytes) {
    return QFile::decodeName(QByteArray::fromStdString(bytes));
}

} // namespace tamvelor
