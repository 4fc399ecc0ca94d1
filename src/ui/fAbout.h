#pragma once
#include <QDialog>
#include <functional>
#include <string>

class QFrame;
class QLabel;

// The about window: product name, version, build date and how to reach the maker. A right click
// on the header copies a one-line identification of the product.
class TFormAbout : public QDialog {
  Q_OBJECT

 public:
  // Opens a document or address for a window and reports a failure itself; the links use it.
  using TShellOpener = std::function<bool(QWidget* Parent, const std::string& FileName)>;

  // Shown over the centre of Parent (the main window), which may also be set later.
  explicit TFormAbout(QWidget* Parent = nullptr);
  ~TFormAbout() override;

  void SetShellOpener(TShellOpener Opener) { m_shellOpener = std::move(Opener); }

  // Window handlers. FormCreate completes the captions as the layout (and its translation) left
  // them; the constructor runs it last.
  void FormCreate();
  void FormKeyPress(QKeyEvent* Event);
  void Panel_HeaderMouseUp(QMouseEvent* Event);
  void Label_EmailClick();
  void Label_WebsiteClick();

 protected:
  void keyPressEvent(QKeyEvent* Event) override;
  void showEvent(QShowEvent* Event) override;
  void changeEvent(QEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  void buildLayout();
  void fitSize();
  void updateLinkColours();

  QFrame* Panel_Header = nullptr;
  QLabel* Image_Icon = nullptr;
  QLabel* Label_Title = nullptr;
  QLabel* Label_Version = nullptr;
  QLabel* Label_Date = nullptr;
  QFrame* Bevel_Header = nullptr;
  QLabel* Label_Author2 = nullptr;
  QLabel* Label_Author = nullptr;
  QLabel* Label_Email2 = nullptr;
  QLabel* Label_Email = nullptr;
  QLabel* Label_Website2 = nullptr;
  QLabel* Label_Website = nullptr;
  TShellOpener m_shellOpener;
};

// The one about window of the run, created hidden at start-up.
extern TFormAbout* FormAbout;
