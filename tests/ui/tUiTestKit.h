#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

namespace uitest {

// A modal message box as the user saw it.
struct TShownBox {
  QMessageBox::Icon Icon = QMessageBox::NoIcon;
  std::string Text;
  std::string Title;
};

// While in scope, answers every modal message box with OK and records it. Boxes opened by a
// command run inside that command's nested event loop, where the timer still fires.
class TMessageBoxRecorder {
 public:
  TMessageBoxRecorder() {
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        Boxes.push_back({box->icon(), box->text().toStdString(), box->windowTitle().toStdString()});
        box->accept();
      }
    });
    m_timer.start(5);
  }
  std::vector<TShownBox> Boxes;

 private:
  QTimer m_timer;
};

// Waits while the strength line shows "…", as it does while a word list is read apart.
inline void WaitForStrengthLine(const QLabel* Line) {
  EXPECT_TRUE(QTest::qWaitFor([Line] { return Line->text() != QStringLiteral("\u2026"); }, 10000))
      << "the word list was never read";
}

// Runs Act on the next modal dialog once it is shown; for commands that call exec().
inline void OnNextModalDialog(std::function<void(QDialog*)> Act) {
  auto* timer = new QTimer;
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [timer, Act] {
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      timer->stop();
      timer->deleteLater();
      Act(dialog);
    }
  });
  timer->start();
}

inline QByteArray ReadBytes(const QString& Path) {
  QFile file(Path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

inline void WriteBytes(const QString& Path, const QByteArray& Bytes) {
  QFile file(Path);
  if (file.open(QIODevice::WriteOnly)) file.write(Bytes);
}

// A child of Parent by object name and type; fails the test when there is none.
template <class T>
T* Child(const QObject* Parent, const char* Name) {
  T* child = Parent->findChild<T*>(QLatin1String(Name));
  if (!child) ADD_FAILURE() << "no " << T::staticMetaObject.className() << " named " << Name;
  return child;
}

}  // namespace uitest
