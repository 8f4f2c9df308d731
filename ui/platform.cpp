#include "platform.h"

#include <QAccessible>
#include <QApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QUrl>

namespace tamvelor {
namespace {

Platform::BoxObserver& observer() {
    static Platform::BoxObserver instance;
    return instance;
}

Platform::AnnouncementObserver& announcementObserver() {
    static Platform::AnnouncementObserver instance;
    return instance;
}

} // namespace

void Platform::announce(QObject* source, const QString& text) {
    if (announcementObserver())
        announcementObserver()(text);
    QAccessibleEvent alert(source, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

void Platform::observeAnnouncements(AnnouncementObserver newObserver) {
    announcementObserver() = std::move(newObserver);
}

void Platform::observeBoxes(BoxObserver newObserver) {
    observer() = std::move(newObserver);
}

void Platform::showError(const QString& message) {
    const BoxRequest request{BoxRequest::Kind::Error, QApplication::applicationName(), message + QLatin1Char('.')};
    if (observer()) {
        observer()(request);
        return;
    }
    QMessageBox box(QMessageBox::Critical, request.title, request.text, QMessageBox::Ok);
    box.exec();
}

void Platform::showMessage(const QString& title, const QString& text) {
    const BoxRequest request{BoxRequest::Kind::Message, title, text};
    if (observer()) {
        observer()(request);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok);
    box.exec();
}

bool Platform::openDocument(const QString& path) {
    // A file URL built from the path, never a command line: the name cannot become arguments.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace tamvelor
