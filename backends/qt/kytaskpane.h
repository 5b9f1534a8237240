// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// KyTaskPane: the task pane as Qt programmers write Qt. A widget of groups
// (KyTaskGroup) that open and close, each holding items (KyTaskItem): links,
// check boxes, pictures, text lines and progress bars. QString, QIcon and
// QPixmap everywhere, signals that carry the object and its new state,
// properties for Designer and style sheets.
//
//   #include <KyTaskPane>                 // or "backends/qt/kytaskpane.h"
//
//   auto* pane = new kyqt::KyTaskPane(dock);
//   kyqt::KyTaskGroup* tasks = pane->addGroup(tr("File Tasks"), /*special=*/true);
//   kyqt::KyTaskItem* rename = tasks->addItem(QIcon::fromTheme("edit-rename"), tr("Rename"));
//   tasks->addCheckBox(tr("Show hidden files"));
//   connect(pane, &kyqt::KyTaskPane::itemClicked, this, [](kyqt::KyTaskItem* item) { ... });
//
// Names. The classes live in the namespace kyqt, the widget's; they are
// named in Qt's style (KyTaskPane, setTitle, isExpanded). The model's own
// API (kybar::TKyBar, reached through Bar()) stays as it is; TKyBarWidget,
// the widget this one is built on, stays for programs written against it
// and is deprecated for new ones (it will go with the 1.0 interface).
//
// Handles. KyTaskGroup and KyTaskItem are QObjects that stand for one group
// or item of the pane. The pane owns its groups and a group its items (they
// are their QObject children). A handle stays the same object for as long as
// its group or item exists:
//   - removeGroup / removeItem / clear delete the handles (a QPointer to one
//     becomes null); deleting a handle removes its group or item;
//   - takeGroup / takeItem take the object out of the pane and hand its
//     handle to the caller, unparented and with every property kept; insert
//     it again (into this pane or another) or delete it;
//   - a group or item made without a pane (new KyTaskGroup(tr("Tasks"))) is
//     built in the same way and shows once it is added to a pane;
//   - a group or item that the program frees through the model's API
//     (Bar().Groups().Delete ...) detaches its handle, which is deleted when
//     control is back in Qt's event loop.
// Content made through the model's API (Bar().Groups().Add ...) has handles
// too: the pane's and groups' lists (groups(), items(), count(), indexOf,
// the find functions) take in what the model holds each time they are
// asked, and after each layout pass, so every group and item has its one
// handle, in the model's order, read from the model object (its caption,
// hint, number, state; icons from the bar's image lists stay the model's).
// An item of a kind of the program's own is a Custom item: visible and
// data count, and it cannot be taken out.
//
// Signals. itemClicked, itemToggled and groupExpandedChanged are raised once
// for each change, whatever caused it: the pointer, a key, an assistive
// technology's action or a call of the program (setChecked, setExpanded,
// toggle). Handlers may change the content or delete the pane. An item's
// number (id) is kept for programs that go by numbers: idClicked(int).
//
// Threads. As every widget, the pane and its handles are used from the GUI
// thread only; signals are raised there.

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QString>
#include <QVariant>

#include "kybar_widget.h"
#include "kybar_export.h"

class QHelpEvent;
class QLineEdit;
class QResizeEvent;
class QShowEvent;
class QShortcut;

namespace kyqt {

class KyTaskGroup;
class KyTaskPane;
class KyTaskPanePrivate;

// One item of a group. Which properties count depends on the kind:
//   Link         text, icon, toolTip, whatsThis, id, enabled
//   CheckBox     text, toolTip, whatsThis, id, enabled, checked, flat
//   TextLine     text, bold, wordWrap, color
//   Picture      picture
//   ProgressBar  minimum, maximum, value, barHeight
//   Custom       (an item of a kind of the program's own, made through the
//                model's API) text is its accessible name, read only
// Every kind has visible and data. The others are kept and do nothing.
struct KyTaskItemOrigin;

class KYBAR_EXPORT KyTaskItem : public QObject {
  Q_OBJECT
  Q_PROPERTY(Kind kind READ kind CONSTANT)
  Q_PROPERTY(QString text READ text WRITE setText)
  Q_PROPERTY(QString toolTip READ toolTip WRITE setToolTip)
  Q_PROPERTY(QString whatsThis READ whatsThis WRITE setWhatsThis)
  Q_PROPERTY(QIcon icon READ icon WRITE setIcon)
  Q_PROPERTY(int id READ id WRITE setId)
  Q_PROPERTY(bool enabled READ isEnabled WRITE setEnabled)
  Q_PROPERTY(bool checked READ isChecked WRITE setChecked NOTIFY toggled)
  Q_PROPERTY(bool visible READ isVisible WRITE setVisible)
  Q_PROPERTY(bool flat READ isFlat WRITE setFlat)
  Q_PROPERTY(bool bold READ isBold WRITE setBold)
  Q_PROPERTY(bool wordWrap READ wordWrap WRITE setWordWrap)
  Q_PROPERTY(QColor color READ color WRITE setColor)
  Q_PROPERTY(QPixmap picture READ picture WRITE setPicture)
  Q_PROPERTY(int minimum READ minimum WRITE setMinimum)
  Q_PROPERTY(int maximum READ maximum WRITE setMaximum)
  Q_PROPERTY(int value READ value WRITE setValue)

 public:
  enum Kind { Link, CheckBox, TextLine, Picture, ProgressBar, Custom };
  Q_ENUM(Kind)

  // A new item of no group (add it with KyTaskGroup::addItem(KyTaskItem*) or
  // insertItem). A link: enabled, visible, id -1.
  explicit KyTaskItem(Kind kind = Link, const QString& text = {}, QObject* parent = nullptr);
  // Removes the item from its group.
  ~KyTaskItem() override;

  Kind kind() const { return FKind; }
  // The group that holds the item; nullptr once taken.
  KyTaskGroup* group() const { return FGroup; }
  KyTaskPane* pane() const;
  // The position in the group; -1 without one.
  int index() const;

  QString text() const { return FText; }
  void setText(const QString& text);
  QString toolTip() const { return FToolTip; }
  void setToolTip(const QString& toolTip);
  QString whatsThis() const { return FWhatsThis; }
  void setWhatsThis(const QString& whatsThis);
  // Drawn 16 x 16 (device independent) at the screen's device pixel ratio:
  // the icon's best size for the screen, crisp on dense screens.
  QIcon icon() const { return FIcon; }
  void setIcon(const QIcon& icon);
  // The number reported by idClicked (and the model's OnMenuItemClick).
  int id() const { return FId; }
  void setId(int id);
  // A disabled check box shows so and cannot be toggled; a disabled link
  // cannot be clicked (it takes no focus and raises no signal).
  bool isEnabled() const { return FEnabled; }
  void setEnabled(bool enabled);
  bool isCheckable() const { return FKind == CheckBox; }
  // A check box's state; setChecked raises itemToggled when it changes.
  bool isChecked() const { return FChecked; }
  void setChecked(bool checked);
  void toggle() { setChecked(!FChecked); }
  // A hidden item takes no room.
  bool isVisible() const { return FVisible; }
  void setVisible(bool visible);
  void show() { setVisible(true); }
  void hide() { setVisible(false); }
  // A check box drawn flat (the default) or sunken.
  bool isFlat() const { return FFlat; }
  void setFlat(bool flat);
  // A text line's look: bold, wrapped at the group's width (the default),
  // its colour (invalid: the palette's button text).
  bool isBold() const { return FBold; }
  void setBold(bool bold);
  bool wordWrap() const { return FWordWrap; }
  void setWordWrap(bool wrap);
  QColor color() const { return FColor; }
  void setColor(const QColor& color);
  // A picture item's picture (shown 153 wide at most, as the model does),
  // drawn from its own pixels at a scale: a pixmap of 306 pixels at a device
  // pixel ratio of 2 is crisp on such a screen.
  QPixmap picture() const { return FPicture; }
  void setPicture(const QPixmap& picture);
  void setPicture(const QImage& picture) { setPicture(QPixmap::fromImage(picture)); }
  // A progress bar's range and position.
  int minimum() const { return FMinimum; }
  void setMinimum(int minimum) { setRange(minimum, FMaximum); }
  int maximum() const { return FMaximum; }
  void setMaximum(int maximum) { setRange(FMinimum, maximum); }
  void setRange(int minimum, int maximum);
  int value() const { return FValue; }
  void setValue(int value);
  int barHeight() const { return FBarHeight; }
  void setBarHeight(int height);
  // Anything the program keeps with the item.
  QVariant data() const { return FData; }
  void setData(const QVariant& data) { FData = data; }

  // The model's item while the item is in a pane; nullptr otherwise.
  kybar::TKyCustomItem* modelItem() const { return FModel; }

 Q_SIGNALS:
  // The item's own signals, raised just before the pane's itemClicked and
  // itemToggled for it (and in the same cases), as a button's come before
  // its button group's: connect to one item without looking at which.
  void clicked();
  void toggled(bool checked);

 private:
  friend class KyTaskGroup;
  friend class KyTaskPane;
  friend class KyTaskPanePrivate;
  // A property that the model's item holds from its creation changed.
  void rebuild();

  Kind FKind;
  KyTaskGroup* FGroup = nullptr;
  kybar::TKyCustomItem* FModel = nullptr;
  QString FText;
  QString FToolTip;
  QString FWhatsThis;
  QIcon FIcon;
  QString FIconSource;     // where the content text took the icon from
  int FId = -1;
  bool FEnabled = true;
  bool FChecked = false;
  bool FVisible = true;
  bool FFlat = true;
  bool FBold = false;
  bool FWordWrap = true;
  QColor FColor;
  QPixmap FPicture;
  QString FPictureSource;  // where the content text took the picture from
  int FMinimum = 0;
  int FMaximum = 100;
  int FValue = 0;
  int FBarHeight = 12;
  QVariant FData;
  // What an item made through the model's API had that has no property
  // here (an icon of the bar's list, a glyph, a line's system colour and
  // styles, a progress bar's colours): kept for the model item made again.
  std::unique_ptr<KyTaskItemOrigin> FOrigin;
};

// One group: a header with a title, an optional icon and the arrow button,
// over its items.
class KYBAR_EXPORT KyTaskGroup : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString title READ title WRITE setTitle)
  Q_PROPERTY(QIcon icon READ icon WRITE setIcon)
  Q_PROPERTY(bool expanded READ isExpanded WRITE setExpanded NOTIFY expandedChanged)
  Q_PROPERTY(bool special READ isSpecial WRITE setSpecial)
  Q_PROPERTY(QString key READ key WRITE setKey)
  Q_PROPERTY(QPixmap watermark READ watermark WRITE setWatermark)
  Q_PROPERTY(QString toolTip READ toolTip WRITE setToolTip)
  Q_PROPERTY(QString whatsThis READ whatsThis WRITE setWhatsThis)
  Q_PROPERTY(QString badge READ badge WRITE setBadge)
  Q_PROPERTY(bool attention READ hasAttention WRITE setAttention)

 public:
  // A new group of no pane (add it with KyTaskPane::addGroup(KyTaskGroup*)):
  // expanded, not special.
  explicit KyTaskGroup(const QString& title = {}, QObject* parent = nullptr);
  // Removes the group from its pane; the items go with it.
  ~KyTaskGroup() override;

  KyTaskPane* pane() const { return FPane; }
  int index() const;

  QString title() const { return FTitle; }
  void setTitle(const QString& title);
  // Drawn 32 x 32 (device independent) at the screen's device pixel ratio.
  QIcon icon() const { return FIcon; }
  void setIcon(const QIcon& icon);
  // Open or opening. setExpanded and toggle raise the pane's
  // groupExpandedChanged when the state changes (animated unless the pane's
  // animations are off or motion is reduced).
  bool isExpanded() const { return FExpanded; }
  void setExpanded(bool expanded);
  void toggle() { setExpanded(!FExpanded); }
  // The group's name in a saved state (KyTaskPane::saveState); empty (the
  // default) leaves it out.
  QString key() const { return FKey; }
  void setKey(const QString& key);
  // The special look (the header in the active caption colours).
  bool isSpecial() const { return FSpecial; }
  void setSpecial(bool special);
  // The picture in the body's bottom-right corner (null: none, or the pane's
  // watermark), laid out at its device-independent size and drawn from its
  // own pixels at the bar's scale (a pixmap made at the screen's device
  // pixel ratio is taken as it is).
  QPixmap watermark() const { return FWatermark; }
  void setWatermark(const QPixmap& picture);
  void setWatermark(const QImage& picture) { setWatermark(QPixmap::fromImage(picture)); }
  // Shown over the header.
  QString toolTip() const { return FToolTip; }
  void setToolTip(const QString& toolTip) { FToolTip = toolTip; }
  QString whatsThis() const { return FWhatsThis; }
  void setWhatsThis(const QString& whatsThis) { FWhatsThis = whatsThis; }

  // ---- Informative header (the model's header_action.h) ----
  // A short text at the header's right (a count, a summary); empty: none,
  // the default.
  QString badge() const { return FBadge; }
  void setBadge(const QString& badge);
  // The group asks to be looked at: its caption and badge in the attention
  // colour (the skin's eighth swatch, else #C42B1C).
  bool hasAttention() const { return FAttention; }
  void setAttention(bool attention);
  // Up to three buttons in the header, shown at all times: an icon (drawn
  // 16 x 16, device independent, at the screen's device pixel ratio), a
  // tool tip that is also the button's accessible name, and the number the
  // pane's headerActionTriggered reports. A fourth gives false with a
  // warning and changes nothing. The keyboard reaches them with Right from
  // the header.
  bool addAction(const QIcon& icon, const QString& toolTip, int id);
  // Removes the first button with the number (nothing when none has it).
  void removeAction(int id);
  void clearActions();
  int actionCount() const { return static_cast<int>(FActions.size()); }
  // The buttons' numbers, left to right.
  QList<int> actionIds() const;

  // ---- Items ----
  // Each add appends and each insert puts a new item before index
  // (0 .. count(); count() appends), and returns it; a bad index gives
  // nullptr with a warning and changes nothing.
  KyTaskItem* addItem(const QString& text, int id = -1);
  KyTaskItem* addItem(const QIcon& icon, const QString& text, int id = -1);
  KyTaskItem* addCheckBox(const QString& text, bool checked = false, int id = -1);
  KyTaskItem* addTextLine(const QString& text, bool bold = false);
  KyTaskItem* addPicture(const QPixmap& picture);
  KyTaskItem* addPicture(const QImage& picture) { return addPicture(QPixmap::fromImage(picture)); }
  KyTaskItem* addProgressBar(int minimum, int maximum, int value);
  KyTaskItem* insertItem(int index, const QString& text, int id = -1);
  KyTaskItem* insertItem(int index, const QIcon& icon, const QString& text, int id = -1);
  KyTaskItem* insertCheckBox(int index, const QString& text, bool checked = false, int id = -1);
  KyTaskItem* insertTextLine(int index, const QString& text, bool bold = false);
  KyTaskItem* insertPicture(int index, const QPixmap& picture);
  KyTaskItem* insertPicture(int index, const QImage& picture) {
    return insertPicture(index, QPixmap::fromImage(picture));
  }
  KyTaskItem* insertProgressBar(int index, int minimum, int maximum, int value);
  // A link whose click runs a slot, as QMenu::addAction takes one: its
  // clicked() connected to the receiver's member function or to a function
  // (the receiver the context: the connection goes with it).
  //   files->addItem(tr("Print"), this, &MainWindow::print);
  //   files->addItem(icon, tr("Rename"), this, [this] { rename(); });
  template <class Receiver, class Slot>
  KyTaskItem* addItem(const QString& text, const Receiver* receiver, Slot slot) {
    return connected(addItem(text), receiver, slot);
  }
  template <class Receiver, class Slot>
  KyTaskItem* addItem(const QIcon& icon, const QString& text, const Receiver* receiver, Slot slot) {
    return connected(addItem(icon, text), receiver, slot);
  }
  // An item made on its own or taken from a group (one that is in a group
  // already gives nullptr with a warning). Returns it.
  KyTaskItem* addItem(KyTaskItem* item);
  KyTaskItem* insertItem(int index, KyTaskItem* item);

  int count() const;
  QList<KyTaskItem*> items() const;
  // nullptr outside 0 .. count() - 1.
  KyTaskItem* itemAt(int index) const;
  // -1 for an item of another group.
  int indexOf(const KyTaskItem* item) const;
  // Takes the item out: the caller owns it (all its properties kept).
  // nullptr for a bad index or an item of another group.
  KyTaskItem* takeItem(int index);
  KyTaskItem* takeItem(KyTaskItem* item) { return takeItem(indexOf(item)); }
  // Deletes the item (its handle too).
  void removeItem(KyTaskItem* item);
  void removeItem(int index) { removeItem(itemAt(index)); }
  // Deletes every item; the group stays.
  void clear();

  // The model's group while the group is in a pane; nullptr otherwise.
  kybar::TKyGroup* modelGroup() const { return FModel; }

 Q_SIGNALS:
  // Raised just before the pane's groupExpandedChanged for the group.
  void expandedChanged(bool expanded);

 private:
  friend class KyTaskItem;
  friend class KyTaskPane;
  friend class KyTaskPanePrivate;
  KyTaskItem* insertNew(int index, KyTaskItem* item);
  template <class Receiver, class Slot>
  static KyTaskItem* connected(KyTaskItem* item, const Receiver* receiver, Slot slot) {
    if (item != nullptr) QObject::connect(item, &KyTaskItem::clicked, receiver, slot);
    return item;
  }
  // The badge, the attention state and the buttons handed to the model's
  // group (kytaskpane_header.cpp); iconsOnly: only the icons made again
  // (for a new scale), keeping the buttons.
  void applyHeader(bool iconsOnly = false);

  KyTaskPane* FPane = nullptr;
  kybar::TKyGroup* FModel = nullptr;
  QList<KyTaskItem*> FItems;
  QString FTitle;
  QIcon FIcon;
  QString FIconSource;
  bool FExpanded = true;
  bool FSpecial = false;
  QString FKey;
  QPixmap FWatermark;
  QString FWatermarkSource;
  QString FToolTip;
  QString FWhatsThis;
  QString FBadge;
  bool FAttention = false;
  struct ActionEntry {
    QIcon Icon;
    QString ToolTip;
    int Id = 0;
    QString IconSource;  // where the content text took the icon from
  };
  QList<ActionEntry> FActions;
};

// The pane. Built on the model widget TKyBarWidget (whose Bar() and
// HostForm() still reach the model); its own signals hide that widget's
// itemClicked(int), which idClicked replaces.
class KYBAR_EXPORT KyTaskPane : public TKyBarWidget {
  Q_OBJECT
  Q_PROPERTY(bool animated READ isAnimated WRITE setAnimated NOTIFY animatedChanged)
  Q_PROPERTY(bool reducedMotion READ reducedMotion WRITE setReducedMotion RESET
                 resetReducedMotion NOTIFY reducedMotionChanged)
  Q_PROPERTY(int specialGroup READ specialGroup WRITE setSpecialGroup NOTIFY specialGroupChanged)
  Q_PROPERTY(QPixmap skin READ skin WRITE setSkin NOTIFY skinChanged)
  Q_PROPERTY(QPixmap watermark READ watermark WRITE setWatermark NOTIFY watermarkChanged)
  Q_PROPERTY(QColor plainBackground READ plainBackground WRITE setPlainBackground RESET
                 resetPlainBackground NOTIFY plainBackgroundChanged)
  Q_PROPERTY(ScalePolicy scalePolicy READ scalePolicy WRITE setScalePolicy NOTIFY
                 scalePolicyChanged)
  Q_PROPERTY(qreal scaleFactor READ scaleFactor WRITE setScaleFactor NOTIFY scalePolicyChanged)
  Q_PROPERTY(bool exclusive READ isExclusive WRITE setExclusive)
  Q_PROPERTY(bool headerMenu READ hasHeaderMenu WRITE setHeaderMenu)
  Q_PROPERTY(QString filter READ filter WRITE setFilter NOTIFY filterChanged)
  Q_PROPERTY(bool filterVisible READ isFilterVisible WRITE setFilterVisible NOTIFY
                 filterVisibleChanged)
  Q_PROPERTY(int count READ count)
  Q_PROPERTY(QString content READ content WRITE setContent RESET clear NOTIFY contentChanged)

 public:
  // How the pane finds its scale factor: from the screen it is on (its
  // device pixel ratio, following it to another screen), or the fixed
  // scaleFactor (1, 1.25, 1.5 ... 4).
  enum ScalePolicy { FollowScreen, FixedScale };
  Q_ENUM(ScalePolicy)

  explicit KyTaskPane(QWidget* parent = nullptr);
  ~KyTaskPane() override;

  // ---- Groups ----
  // New groups appended or put before index (0 .. count()); a bad index
  // gives nullptr with a warning. In an exclusive pane a group added while
  // another is open comes in closed.
  KyTaskGroup* addGroup(const QString& title, bool special = false);
  KyTaskGroup* addGroup(const QIcon& icon, const QString& title, bool special = false);
  KyTaskGroup* insertGroup(int index, const QString& title, bool special = false);
  KyTaskGroup* insertGroup(int index, const QIcon& icon, const QString& title, bool special = false);
  // A group made on its own or taken from a pane, with its items.
  KyTaskGroup* addGroup(KyTaskGroup* group);
  KyTaskGroup* insertGroup(int index, KyTaskGroup* group);
  int count() const;
  QList<KyTaskGroup*> groups() const;
  KyTaskGroup* groupAt(int index) const;
  int indexOf(const KyTaskGroup* group) const;
  // The item's position in its group (-1 for an item of another pane).
  int indexOf(const KyTaskItem* item) const;
  KyTaskGroup* takeGroup(int index);
  KyTaskGroup* takeGroup(KyTaskGroup* group) { return takeGroup(indexOf(group)); }
  void removeGroup(KyTaskGroup* group);
  void removeGroup(int index) { removeGroup(groupAt(index)); }
  // An item of the pane: the taking and removing of its group's.
  KyTaskItem* takeItem(KyTaskItem* item);
  void removeItem(KyTaskItem* item);
  // Deletes every group.
  void clear();
  // The first item with the number (groups and items in order), or nullptr.
  KyTaskItem* findItem(int id) const;
  // The groups whose title, and the items whose text, match (as
  // QAbstractItemModel::match compares: Qt::MatchExactly, MatchContains,
  // MatchStartsWith, MatchEndsWith, MatchWildcard, MatchRegularExpression,
  // MatchFixedString, MatchCaseSensitive), in the pane's order.
  QList<KyTaskGroup*> findGroups(const QString& text, Qt::MatchFlags flags = Qt::MatchExactly) const;
  QList<KyTaskItem*> findItems(const QString& text, Qt::MatchFlags flags = Qt::MatchExactly) const;
  // The group with the key (KyTaskGroup::setKey), or nullptr.
  KyTaskGroup* groupForKey(const QString& key) const;
  // The group or item under a point of the widget, or nullptr.
  KyTaskGroup* groupAt(const QPoint& pos) const;
  KyTaskItem* itemAt(const QPoint& pos) const;
  // Where the last paint put a group's header or an item, in the widget's
  // coordinates (empty before the first paint, or for a hidden one).
  QRect visualRect(const KyTaskGroup* group) const;
  QRect visualRect(const KyTaskItem* item) const;

  // ---- Content as text ----
  // The groups and items as lines of text (what Designer keeps in a .ui
  // file). One line a group or item, an item belonging to the group above
  // it; the text first, then attributes after semicolons; "#" starts a
  // comment line; "\;" is a semicolon and "\\" a backslash in a text:
  //
  //   group: File Tasks; special; icon=theme:folder; tip=What to do
  //   link: Rename this file; id=1; icon=:/icons/rename.png; tip=Gives it a new name
  //   check: Show hidden files; id=3; checked
  //   line: report.txt; bold
  //   line: Text document, 12 KB; color=#606060
  //   picture: :/pictures/photo.png
  //   progress: value=40; min=0; max=100; height=12
  //
  // A header's button is a line of its own under its group, its tool tip
  // first: "action: Refresh; id=7; icon=theme:view-refresh".
  //
  // Attributes: groups special, collapsed, icon, watermark, tip, whatsthis,
  // badge, attention; actions id, icon;
  // links id, icon, tip, whatsthis, disabled; check boxes id, checked,
  // tip, whatsthis, disabled, sunken; lines bold, nowrap, color; all items
  // hidden. An icon is "theme:NAME" (QIcon::fromTheme) or a file or
  // resource path, as are pictures and watermarks (a path that is neither a
  // resource nor a regular file, such as a FIFO or a device, is not read:
  // left out with a warning). setContent replaces
  // the whole content; a line it cannot read is left out with a warning
  // naming it. content() writes the current content in the same form
  // (icons and pictures set from code have no text and are left out).
  QString content() const;
  void setContent(const QString& text);

  // ---- Properties ----
  bool isAnimated() const;
  void setAnimated(bool animated);
  // Unless set, the application's setting (off by default).
  bool reducedMotion() const;
  void setReducedMotion(bool reduced);
  void resetReducedMotion();
  // The index of the first special group, -1 for none. Setting it makes
  // that group the only special one (-1: none).
  int specialGroup() const;
  void setSpecialGroup(int index);
  // The skin: a 268 x 49 strip (the header pictures and the colour
  // swatches); a null pixmap for none (the plain look). Another size is
  // refused with a warning and changes nothing. The size is device-
  // independent: a 536 x 98 pixmap at a device pixel ratio of 2 is a strip
  // drawn for such screens, taken as it is there (the 1x strip, and its
  // swatches, reduced from it).
  QPixmap skin() const { return FSkin; }
  void setSkin(const QPixmap& skin);
  // Loads the strip from a file or a Qt resource (":/skins/blue.png");
  // false, with nothing changed, when it cannot be read or is not 268 x 49
  // (a "name@2x.png" file is read at a device pixel ratio of 2, as Qt reads
  // such files: 536 x 98 pixels).
  bool loadSkin(const QString& fileName);
  // The watermark of every group that has none of its own (null: none).
  QPixmap watermark() const { return FWatermark; }
  void setWatermark(const QPixmap& picture);
  // The plain look's background; invalid (the default) follows the
  // palette's Base colour.
  QColor plainBackground() const { return FPlainBackground; }
  void setPlainBackground(const QColor& color);
  void resetPlainBackground() { setPlainBackground(QColor()); }
  ScalePolicy scalePolicy() const { return FScalePolicy; }
  void setScalePolicy(ScalePolicy policy);
  // The factor in use (the screen's with FollowScreen); setting it chooses
  // FixedScale.
  qreal scaleFactor() const;
  void setScaleFactor(qreal factor);

  // ---- Policies, remembered state and find (the model's group_policy.h,
  // pane_state.h and pane_filter.h) ----
  // At most one group open: opening one closes the others, and a group
  // added while one is open comes in closed (off: each on its own, the
  // default). Turning it on closes no group.
  bool isExclusive() const;
  void setExclusive(bool exclusive);
  // The header's context menu (Expand all, Collapse all, Collapse others)
  // on a right click; on by default here. The menu key and Shift+F10 open
  // it either way.
  bool hasHeaderMenu() const;
  void setHeaderMenu(bool on);
  // The open groups by key, the scroll position and the focused object.
  // restoreState applies a saved state at once; a string it cannot take
  // (not a saved state, damaged, from a newer version) gives false with a
  // warning naming why, and changes nothing.
  QByteArray saveState() const;
  bool restoreState(const QByteArray& state);
  // The find text: matching groups open, the rest and the items that do
  // not match hidden, the matched part of captions in the hot colour; the
  // empty text gives every group its earlier state back.
  QString filter() const;
  void setFilter(const QString& text);
  // Items (and group titles) that match the filter.
  int filterMatches() const;
  // A find field above the bar, inside the pane (off by default: the bar
  // fills the pane and Ctrl+F is left to the program). What is typed in it
  // is the filter (and setFilter shows there); Escape in it clears it;
  // Ctrl+F while the pane, the bar or the field has the focus puts the
  // focus in the field with its text selected. Turning it off hides the
  // field and leaves the filter as it is. filterField() is the field
  // (nullptr until it is first turned on), e.g. for another placeholder
  // than "Find".
  bool isFilterVisible() const;
  void setFilterVisible(bool visible);
  QLineEdit* filterField() const { return FFindField; }

  // ---- Size ----
  // The height the content needs at a width (the bar laid out at that
  // width; the model's measure, so it matches what the pane then shows).
  // Layouts ask for it when the size policy says so
  // (QSizePolicy::setHeightForWidth(true)); by default they do not, since
  // a layout then holds the pane at least that high and the pane would
  // never scroll its content.
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 public Q_SLOTS:
  // Every group open, or closed.
  void expandAll();
  void collapseAll();
  // Every group but this one closed (nullptr: all of them).
  void collapseOthers(kyqt::KyTaskGroup* group);
  // The unfold animation (nothing with animations off or reduced motion).
  void showAnimated();

 Q_SIGNALS:
  // A link or check box was clicked, by the pointer, a key or an assistive
  // technology (a check box after itemToggled, with its new state).
  void itemClicked(kyqt::KyTaskItem* item);
  // The number of the item clicked (as itemClicked).
  void idClicked(int id);
  // A check box changed state: clicked, or setChecked / toggle.
  void itemToggled(kyqt::KyTaskItem* item, bool checked);
  // Before a group opens or closes, from any source: a slot (directly
  // connected) that sets *allow to false refuses the change; it may fill
  // the group, which then opens with its new items.
  void groupToggling(kyqt::KyTaskGroup* group, bool opening, bool* allow);
  // The group came to rest open or closed (once a change).
  void groupToggled(kyqt::KyTaskGroup* group, bool opened);
  // A header's button (KyTaskGroup::addAction) was clicked, or pressed by
  // a key or an assistive technology: its group and number.
  void headerActionTriggered(kyqt::KyTaskGroup* group, int id);
  // Something saveState records changed. It comes once control is back in
  // Qt's event loop, once for the changes that came together.
  void stateChanged();
  void filterChanged(const QString& text);
  void filterVisibleChanged(bool visible);
  // A group opened (expanded true) or closed, by whatever means.
  void groupExpandedChanged(kyqt::KyTaskGroup* group, bool expanded);
  void animatedChanged(bool animated);
  void reducedMotionChanged(bool reduced);
  void specialGroupChanged(int index);
  void skinChanged();
  void watermarkChanged();
  void plainBackgroundChanged(const QColor& color);
  void scalePolicyChanged();
  void contentChanged();

 protected:
  bool event(QEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void ModelGoing() override;

 private:
  friend class KyTaskGroup;
  friend class KyTaskItem;
  friend class KyTaskPanePrivate;

  // The handle of a model group of this pane, or nullptr.
  KyTaskGroup* handleOf(const kybar::TKyGroup* group) const;
  // Content changed while the pane was hidden is laid out now (it waits
  // for the first thing that needs the layout).
  void settle() const;
  // While the face builds a model group (nothing of the model's toggle
  // events is the program's), and while it changes the model itself (what
  // the model reports waits for the event loop).
  bool modelReportsNothing() const;
  bool modelReportsLater() const;
  // stateChanged from the event loop, once for the changes until then.
  void stateChangedSoon();
  void installPolicyHandlers();
  // The handles' expanded states follow the model's (groupExpandedChanged
  // for each change), now or from the event loop.
  void followModel(bool now);
  void removePolicyHandlers();
  // The find field across the top, the bar below it.
  void placeFindField();

  std::unique_ptr<KyTaskPanePrivate> d;
  QList<KyTaskGroup*> FGroups;
  QPixmap FSkin;
  QPixmap FWatermark;
  QColor FPlainBackground;
  ScalePolicy FScalePolicy = FollowScreen;
  QLineEdit* FFindField = nullptr;  // a child, made when first shown
  QShortcut* FFindShortcut = nullptr;
};

}  // namespace kyqt
