/*
 * Turns a list of Item records into a column of Qt widgets tied to the caller's variables. One
 * pass over the items fills a horizontal line at a time, using the current font and colour, and
 * hands each finished line to the column. Edits go straight to the variables the items point to,
 * and closing stores the editable fields once more before the close callback. Pressing a button or
 * region runs its callback: true closes, false refreshes the read-only fields and greyed buttons.
 * The pointed-to variables must therefore live as long as the widgets can signal.
 */
#include "platform/qt/window_items.h"

#include "platform/qt/text_cache.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>
#include <cmath>

namespace tc::qt {

// ---- TextRun ---------------------------------------------------------------------------------

TextRun::TextRun(const QString& text, const QFont& font, QColor colour, QWidget* parent)
    : QWidget(parent), text_(text), colour_(colour) {
    // sizeHint measures with this font, and the Fixed policy keeps the layout from stretching or
    // squeezing the run, so neighbouring runs join at their measured widths.
    setFont(font);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize TextRun::sizeHint() const { return QSize(text::advance(font(), text_), text::height(font())); }

void TextRun::paintEvent(QPaintEvent*) {
    // Blanks alone draw nothing (the game spaces its lines with them).
    if (text_.trimmed().isEmpty()) return;
    QPainter p(this);
    p.setFont(font());
    p.setPen(colour_);
    // drawText at a point puts the baseline there, so the ascent moves the glyphs down to start at
    // the widget's top edge.
    p.drawText(QPoint(0, text::ascent(font())), text_);
}

// ---- ItemButton ------------------------------------------------------------------------------

ItemButton::ItemButton(const QString& label, QWidget* parent) : QPushButton(parent) {
    QString shown = label;
    shown.replace(QLatin1Char('&'), QLatin1String("&&"));  // no mnemonics: "&" is a character
    setText(shown);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// Without a valid flat colour the style draws the button as usual; with one, fill, border, focus
// mark and label are all drawn here.
void ItemButton::paintEvent(QPaintEvent* e) {
    if (!flat_.isValid()) {
        QPushButton::paintEvent(e);
        return;
    }
    QPainter p(this);
    // A one-pixel outline reaches one pixel past the rectangle's width and height. For a button 40
    // wide the rectangle is 39 wide and the border's right side falls on column 39, the last one.
    const QRect r = rect().adjusted(0, 0, -1, -1);
    QColor fill = flat_;
    // Greyed is one third of the colour and two thirds of grey 170: a channel of 255 becomes 198
    // and one of 0 becomes 113.
    if (!isEnabled()) fill = QColor((flat_.red() + 2 * 170) / 3, (flat_.green() + 2 * 170) / 3,
                                    (flat_.blue() + 2 * 170) / 3);
    else if (isDown()) fill = flat_.darker(125);
    p.fillRect(rect(), fill);
    p.setPen(QColor(40, 40, 40));
    p.drawRect(r);
    if (hasFocus()) {
        p.setPen(QPen(QColor(40, 40, 40), 1, Qt::DotLine));
        p.drawRect(r.adjusted(2, 2, -2, -2));
    }
    QString label = text();
    // Undoes the doubling made in the constructor. The drawing below does not ask for mnemonics,
    // so "&&" would show as two characters.
    label.replace(QLatin1String("&&"), QLatin1String("&"));
    // The kept label is used only in the normal state, where the fill is the plain flat colour.
    // Pressed and greyed buttons, and a null image, go on to draw the text directly.
    if (isEnabled() && !isDown()) {
        // The label as kept, drawn inside the border and focus mark.
        const QImage kept = text::label(font(), label, fill, size());
        if (!kept.isNull()) {
            p.drawImage(QPoint(text::LABEL_INSET, text::LABEL_INSET), kept);
            return;
        }
    }
    p.setFont(font());
    p.setPen(isEnabled() ? QColor(Qt::black) : QColor(110, 110, 110));
    p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, label);
}

// The last result is reused while text and font are unchanged. The width is at least the height,
// so a short label does not give a narrow button: a label 3 wide with average characters of 6 and
// a text height of 16 needs 3 + 12 + 8 = 23, and gets 26 by 26.
QSize ItemButton::sizeHint() const {
    if (measured_.isValid() && measuredText_ == text() && measuredFont_ == font()) return measured_;
    QString label = text();
    label.replace(QLatin1String("&&"), QLatin1String("&"));
    int w = text::advance(font(), label) + 2 * text::averageCharWidth(font()) + 8;
    int h = text::height(font()) + 10;
    measured_ = QSize(std::max(w, h), h);
    measuredText_ = text();
    measuredFont_ = font();
    return measured_;
}

// ---- GraphicsRegion --------------------------------------------------------------------------

GraphicsRegion::GraphicsRegion(int width, int height, QColor background, QWidget* parent,
                               Keeps keeps)
    : QWidget(parent), keeps_(keeps) {
    // Qt no longer clears the area before a paint, so paintEvent must cover every exposed pixel
    // itself: with the picture, the background, or a first step that fills.
    setAttribute(Qt::WA_OpaquePaintEvent);
    reset(width, height, background);
}

// With Keeps::Steps the drawing is recorded and played again at each paint; otherwise it goes into
// the image that paintEvent copies from.
Canvas& GraphicsRegion::paintCanvas() {
    if (keeps_ == Keeps::Steps) return steps_;
    return canvas_;
}

void GraphicsRegion::reset(int width, int height, QColor background) {
    // Sizes below 1 are raised to 1, since a QImage with no width or height is null and cannot be
    // painted on.
    size_ = QSize(std::max(1, width), std::max(1, height));
    background_ = background;
    if (keeps_ == Keeps::Picture) {
        image_ = QImage(size_, QImage::Format_RGB32);
        image_.fill(background);
        // The image has just been replaced, so the canvas is pointed at it again; what was drawn
        // before is gone.
        canvas_.setTarget(&image_, this);
    }
    setFixedSize(size_);
}

void GraphicsRegion::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    if (keeps_ == Keeps::Picture) {
        p.drawImage(e->rect(), image_, e->rect());
        return;
    }
    // A drawing that begins by filling the region (the title's does) needs no background
    // under it: a full-screen fill fewer at every paint.
    if (!steps_.firstStepFills(e->rect())) p.fillRect(e->rect(), background_);
    // All steps are played at every paint, whatever part is exposed; the clip keeps them from
    // touching the rest.
    p.setClipRect(e->rect());
    steps_.play(p);
}

// Handlers get 1 for the left button and 2 for the right, with the position in the region's own
// pixels. Other buttons are ignored.
void GraphicsRegion::mousePressEvent(QMouseEvent* e) {
    int button = e->button() == Qt::LeftButton ? 1 : e->button() == Qt::RightButton ? 2 : 0;
    if (button == 0 || !onPress) return;
    QPoint at = e->position().toPoint();
    auto handler = onPress;  // the handler may replace itself
    handler(at.x(), at.y(), button);
}

// ---- ItemLayout ------------------------------------------------------------------------------

struct ItemLayout::Line {
    // Has no parent while the line is being filled; finishLine either gives it to the column or
    // deletes it.
    QHBoxLayout* box = nullptr;
    // Spacing counts as content too: a line with only a tab on it is not empty and gets no
    // blank-line height.
    bool empty = true;
    bool centred = false;
    // The stretch already stands where the item came, so finishLine adds none of its own, and
    // centring is ignored.
    bool right = false;
    // Drops the side padding of the whole line, so that a region can touch the window's edge.
    bool graphics = false;
};

namespace {

// The standard font is set in pixels, so its size is known without loading it; one given in
// points is measured.
int standardPixelSize() {
    // pixelSize() is -1 for a font given in points. The floor of 1 is there because a QFont does
    // not accept a pixel size of zero or less.
    const QFont standard = ItemLayout::standardFont();
    return std::max(1, standard.pixelSize() > 0 ? standard.pixelSize() : QFontInfo(standard).pixelSize());
}

// Text for a read-only box: the file's CR LF line ends as plain new lines, up to a NUL.
QString boxText(const std::string& s) {
    // Without a NUL, find gives npos and substr takes the whole string.
    std::string cut = s.substr(0, s.find('\0'));
    QString t = toQString(cut);
    // The pairs must go first: replacing single CRs before them would turn "A\r\nB" into two line
    // ends and show a blank line.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

// A list's rows are marked only when selected. A list that takes the focus makes its first row
// the current one without selecting it, and the style's mark of the current row would look
// like a selection where there is none.
class SelectedRowsOnly : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // The option passed in is const, so the focus flag is cleared on a copy. Selected rows
        // keep it.
        QStyleOptionViewItem shown(option);
        if (!(shown.state & QStyle::State_Selected)) shown.state &= ~QStyle::State_HasFocus;
        QStyledItemDelegate::paint(painter, shown, index);
    }
};

}  // namespace

QFont ItemLayout::standardFont() { return QApplication::font(); }

ItemLayout::ItemLayout(QWidget* body, QColor background, std::function<void()> close,
                       double scale)
    : body_(body),
      background_(background),
      close_(std::move(close)),
      scale_(scale > 0 ? scale : 1.0),
      font_(standardFont()) {
    // At scale 1 the font stays exactly as the application set it. At 1.5 a standard font of 13
    // pixels gives 19.5, rounded to 20.
    if (scale_ != 1.0) font_.setPixelSize(std::max(1, static_cast<int>(std::lround(scale_ * standardPixelSize()))));
}

// The button and region handlers hold `this`, while the widgets belong to the body and may outlive
// the layout. Cutting both here keeps a late click from reaching a destroyed object.
ItemLayout::~ItemLayout() {
    for (auto& c : connections_) QObject::disconnect(c);
    for (auto& r : regions_)
        if (r) r->onPress = nullptr;
}

// The body must not have a layout yet, since a widget takes only one; so this runs once per body.
void ItemLayout::build(const std::vector<Item>& items) {
    column_ = new QVBoxLayout(body_);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(2);

    int buttons = 0;
    const Item* onlyButton = nullptr;
    for (const Item& it : items)
        if (it.kind == Item::Kind::Button) {
            ++buttons;
            onlyButton = &it;
        }
    // onlyButton is the last button seen, which is the only one when the count is 1; the count is
    // tested first, so a null pointer is never read.
    bool okOnly = buttons == 1 && toQString(onlyButton->text).trimmed() == QLatin1String("OK");

    startLine();
    for (const Item& it : items) {
        switch (it.kind) {
            case Item::Kind::Font:
                setFont(it);
                break;
            case Item::Kind::TextColour:
                textColour_ = toQColor(it.colour);
                break;
            case Item::Kind::Centre:
                // Only a flag: finishLine adds the stretches, so this may come anywhere on its
                // line. It holds for that line alone.
                line_->centred = true;
                break;
            case Item::Kind::RightJustify:
                line_->box->addStretch(1);
                line_->right = true;
                line_->empty = false;
                break;
            case Item::Kind::Tab:
                line_->box->addSpacing(4 * text::averageCharWidth(font_));
                line_->empty = false;
                break;
            case Item::Kind::NewLine:
                // Two in a row make a blank line: the second finds nothing on its line and adds
                // the height of the current font.
                finishLine(true);
                startLine();
                break;
            case Item::Kind::PageBreak:
                // Unlike a new line, this adds no height when nothing stands on the current line.
                finishLine(false);
                startLine();
                break;
            case Item::Kind::Text:
                addText(it.text);
                break;
            case Item::Kind::Button:
                addButton(it, okOnly);
                break;
            case Item::Kind::IntField:
            case Item::Kind::TextField:
                addField(it);
                break;
            case Item::Kind::ListBox:
                addListBox(it);
                break;
            case Item::Kind::RadioGroup:
                addRadioGroup(it);
                break;
            case Item::Kind::Toggle:
                addToggle(it);
                break;
            case Item::Kind::ScrollText:
                addScrollText(it);
                break;
            case Item::Kind::Image:
                addImage(it);
                break;
            case Item::Kind::Graphics:
                addGraphics(it);
                break;
            case Item::Kind::Note:
                addNote(it);
                break;
        }
    }
    // The last line has no item to end it. Until its box joins the column, its widgets are not in
    // the window.
    finishLine(false);

    // Text keeps a small margin from the window's edges; a graphics region at the top starts
    // at the window's top-left corner.
    bool regionOnTop = false;
    if (column_->count() > 0) {
        auto* first = column_->itemAt(0)->layout();
        // Only a graphics line has a left margin of 0. A centred region has a stretch as its first
        // entry, so the cast gives null and the padding is added.
        regionOnTop = first && first->contentsMargins().left() == 0 && first->count() > 0 &&
                      dynamic_cast<GraphicsRegion*>(first->itemAt(0)->widget()) != nullptr;
    }
    if (!regionOnTop) column_->insertSpacing(0, kLinePad);
    column_->addSpacing(kLinePad);
    // Takes up spare height, so the lines stay together at the top when the window is taller than
    // they need.
    column_->addStretch(1);
}

void ItemLayout::startLine() {
    line_ = std::make_unique<Line>();
    line_->box = new QHBoxLayout();
    line_->box->setSpacing(4);
}

void ItemLayout::finishLine(bool blankWhenEmpty) {
    if (!line_) return;
    if (line_->empty) {
        if (blankWhenEmpty) column_->addSpacing(QFontMetrics(font_).height());
        delete line_->box;
    } else {
        QHBoxLayout* box = line_->box;
        if (!line_->right) {
            // Equal stretches on both sides centre the line; the one at the end alone keeps it to
            // the left.
            if (line_->centred) box->insertStretch(0, 1);
            box->addStretch(1);
        }
        int pad = line_->graphics ? 0 : kLinePad;
        box->setContentsMargins(pad, 0, pad, 0);
        column_->addLayout(box);
    }
    line_.reset();
}

void ItemLayout::add(QWidget* w) {
    line_->box->addWidget(w, 0, Qt::AlignVCenter);
    line_->empty = false;
}

void ItemLayout::setFont(const Item& item) {
    // An empty name means the standard font. The size is a multiple of the standard one, with zero
    // or less counting as 1: size 1.5 at scale 2 on 12 pixels gives 36. Widgets already made keep
    // their font.
    QFont f = item.text.empty() ? standardFont() : QFont(familyFor(item.text));
    double size = item.size > 0 ? item.size : 1.0;
    f.setPixelSize(
        std::max(1, static_cast<int>(std::lround(size * scale_ * standardPixelSize()))));
    f.setBold(item.bold);
    f.setItalic(item.italic);
    font_ = f;
}

void ItemLayout::addText(const std::string& text) {
    // A text may carry its own line ends and tabs.
    QString t = toQString(text);
    // Characters gather here until a tab or line end, which must flush first to keep the order:
    // "AB\tC" gives a run, a space and a run. CR is dropped, so CR LF ends one line. A line begun
    // here is not centred, even if the one before was.
    QString run;
    auto flush = [&] {
        if (!run.isEmpty()) add(new TextRun(run, font_, textColour_));
        run.clear();
    };
    for (QChar c : t) {
        if (c == QLatin1Char('\n')) {
            flush();
            finishLine(true);
            startLine();
        } else if (c == QLatin1Char('\t')) {
            flush();
            line_->box->addSpacing(4 * text::averageCharWidth(font_));
            line_->empty = false;
        } else if (c != QLatin1Char('\r')) {
            run += c;
        }
    }
    flush();
}

// An exception must not pass through Qt's event handling, so it is held in failure_, and true is
// returned to make the window close.
bool ItemLayout::run(const std::function<bool()>& callback) {
    try {
        return callback();
    } catch (...) {
        failure_ = std::current_exception();
        return true;
    }
}

void ItemLayout::closeNow() {
    if (closed_) return;
    // Set before anything else runs, so that a second call caused by the close callback returns at
    // once. The fields are stored before that callback, which can then read their final values.
    closed_ = true;
    writeBack();
    if (close_) close_();
}

void ItemLayout::addButton(const Item& item, bool okOnly) {
    auto* b = new ItemButton(toQString(item.text));
    b->setFont(font_);
    if (item.hasColour) {
        QPalette pal = b->palette();
        pal.setColor(QPalette::Button, toQColor(item.colour));
        pal.setColor(QPalette::ButtonText, Qt::black);
        pal.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(110, 110, 110));
        b->setPalette(pal);
        b->setFlatColour(toQColor(item.colour));
    }
    // In a dialog, Qt makes push buttons auto-default, and Enter would press one of them. Only a
    // lone OK button keeps that.
    b->setAutoDefault(okOnly);
    if (okOnly) {
        b->setDefault(true);
        okButton_ = b;
    }
    // The flag is read through its pointer now and again at each refresh, so a callback can enable
    // or grey this button by changing it.
    if (const bool* greyed = item.greyed) {
        b->setEnabled(!*greyed);
        QPointer<ItemButton> guard(b);
        refreshers_.push_back([guard, greyed] {
            if (guard) guard->setEnabled(!*greyed);
        });
    }
    // This list and buttons_ must grow together: pressKey and pressEscape look up an index here
    // and use it there.
    keyButtons_.push_back({item.text, item.isDefault});
    buttons_.emplace_back(b);
    auto callback = item.callback;
    connections_.push_back(QObject::connect(b, &QPushButton::clicked, [this, callback] {
        // A button without a callback simply closes the window. Clicks that arrive after closing
        // are ignored.
        if (closed_) return;
        if (!callback || run(callback))
            closeNow();
        else
            refresh();
    }));
    add(b);
}

void ItemLayout::addField(const Item& item) {
    bool isInt = item.kind == Item::Kind::IntField;
    // A field without its variable is left out altogether, with no gap in the line.
    if (isInt ? !item.intVar : !item.textVar) return;
    auto* e = new QLineEdit();
    e->setFont(font_);
    QFontMetrics fm(font_);
    int chars = std::max(1, item.width);
    // Numbers are measured by the digit 0 and text by the average character, so `width` counts
    // digits in one case and typical letters in the other.
    int charWidth = isInt ? fm.horizontalAdvance(QLatin1Char('0')) : fm.averageCharWidth();
    auto current = [&item, isInt] {
        return isInt ? QString::number(*item.intVar) : toQString(*item.textVar);
    };
    e->setText(current());
    if (!isInt && item.maxLength > 0) e->setMaxLength(item.maxLength);
    if (item.readOnly) {
        // Shown like text of the window: its colour on its background, no box.
        e->setReadOnly(true);
        e->setFrame(false);
        e->setFocusPolicy(Qt::NoFocus);
        QPalette pal = e->palette();
        pal.setColor(QPalette::Base, background_);
        pal.setColor(QPalette::Text, textColour_);
        e->setPalette(pal);
        // Wide enough for the whole first value: 5 characters of 7 make 35, but a text 60 wide
        // gives 66. Later refreshes change the text, not the width.
        e->setFixedWidth(std::max(chars * charWidth, fm.horizontalAdvance(e->text())) + 6);
        QPointer<QLineEdit> guard(e);
        int* intVar = item.intVar;
        std::string* textVar = item.textVar;
        refreshers_.push_back([guard, intVar, textVar, isInt] {
            if (!guard) return;
            guard->setText(isInt ? QString::number(*intVar) : toQString(*textVar));
        });
    } else {
        e->setFixedWidth(chars * charWidth + 14);
        QPointer<QLineEdit> guard(e);
        if (isInt) {
            e->setValidator(new QIntValidator(INT_MIN, INT_MAX, e));
            int* var = item.intVar;
            auto store = [guard, var] {
                if (!guard) return;
                bool ok = false;
                int v = guard->text().trimmed().toInt(&ok);
                // An empty box or a lone minus sign does not convert, so the variable keeps the
                // last whole number typed.
                if (ok) *var = v;
            };
            // textEdited reports only the user's own edits; storing again at close also picks up
            // text set by code.
            writeBacks_.push_back(store);
            connections_.push_back(QObject::connect(e, &QLineEdit::textEdited, store));
        } else {
            std::string* var = item.textVar;
            auto store = [guard, var] {
                if (guard) *var = fromQString(guard->text());
            };
            writeBacks_.push_back(store);
            connections_.push_back(QObject::connect(e, &QLineEdit::textEdited, store));
            if (item.selectAll) {
                // Shown whole and selected, with the focus: typing replaces it.
                e->selectAll();
                // The first such field wins; later ones are selected but do not take its place.
                if (!firstFocus_) firstFocus_ = e;
            }
        }
        // A value ruled elsewhere: shown in its box, greyed, and not to be changed.
        if (item.greyed && *item.greyed) e->setEnabled(false);
    }
    add(e);
}

void ItemLayout::addListBox(const Item& item) {
    auto* list = new QListWidget();
    list->setFont(font_);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->setUniformItemSizes(true);
    list->setItemDelegate(new SelectedRowsOnly(list));
    if (item.rows)
        for (const std::string& row : *item.rows) list->addItem(toQString(row));
    // Selections count from 1: 3 marks row 2 of Qt's rows. Zero or a number past the end marks
    // nothing. This comes before the signal is connected, so building writes nothing back.
    if (item.selection && *item.selection >= 1 && *item.selection <= list->count())
        list->setCurrentRow(*item.selection - 1);

    QFontMetrics fm(font_);
    // With no rows to measure, the font's height plus 4 stands in for a row.
    int rowHeight = list->count() > 0 ? list->sizeHintForRow(0) : fm.height() + 4;
    int bar = list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
    int frame = 2 * list->frameWidth();
    // The bars lie inside the fixed size, so their room is added: 10 rows of 18 with a bar of 16
    // and a frame of 2 make 198 high.
    list->setFixedSize(std::max(1, item.width) * fm.averageCharWidth() + bar + frame,
                       std::max(1, item.height) * rowHeight + bar + frame);

    // The selection follows the rows the user selects, not Qt's current row: a list that
    // takes the focus gets a current row of its own (its first) without anything selected.
    if (int* sel = item.selection) {
        QPointer<QListWidget> guard(list);
        connections_.push_back(
            QObject::connect(list, &QListWidget::itemSelectionChanged, [guard, sel] {
                if (!guard) return;
                const QList<QListWidgetItem*> chosen = guard->selectedItems();
                // An emptied selection leaves the variable at its last value.
                if (!chosen.isEmpty()) *sel = guard->row(chosen.first()) + 1;
            }));
    }
    add(list);
}

void ItemLayout::addRadioGroup(const Item& item) {
    auto* group = new QButtonGroup(body_);
    group->setExclusive(true);
    int gap = QFontMetrics(font_).horizontalAdvance(QStringLiteral("    "));
    int n = static_cast<int>(item.options.size());
    for (int i = 0; i < n; ++i) {
        auto* rb = new QRadioButton(toQString(item.options[i]));
        rb->setFont(font_);
        QPalette pal = rb->palette();
        pal.setColor(QPalette::WindowText, textColour_);
        rb->setPalette(pal);
        // Ids count from 1, so an id is directly the value kept in the variable.
        group->addButton(rb, i + 1);
        if (item.radioVar && *item.radioVar == i + 1) rb->setChecked(true);
        if (item.greyed && *item.greyed) rb->setEnabled(false);
        add(rb);
        if (i + 1 < n) line_->box->addSpacing(gap);
    }
    if (int* var = item.radioVar) {
        connections_.push_back(
            QObject::connect(group, &QButtonGroup::idToggled, [var](int id, bool on) {
                // A change sends two signals, one for the button going off and one for the button
                // going on. Only the second carries the new choice.
                if (on) *var = id;
            }));
    }
}

void ItemLayout::addToggle(const Item& item) {
    auto* rb = new QRadioButton(toQString(item.text));
    rb->setFont(font_);
    // Radio buttons that share a parent and have no group switch one another off by default, so
    // separate toggles would do the same without this.
    rb->setAutoExclusive(false);  // it turns itself off again when pressed while on
    QPalette pal = rb->palette();
    pal.setColor(QPalette::WindowText, textColour_);
    rb->setPalette(pal);
    if (item.toggleVar) rb->setChecked(*item.toggleVar);
    if (item.greyed && *item.greyed) rb->setEnabled(false);
    if (bool* var = item.toggleVar) {
        connections_.push_back(
            QObject::connect(rb, &QRadioButton::toggled, [var](bool on) { *var = on; }));
    }
    add(rb);
}

namespace {

// A read-only scrolling text box that shows whole lines only. Its text starts at the top edge
// of the part that scrolls, whatever the scroll position (a text edit's document margin lies
// above the first line only), and that part is a whole number of lines high; the margins
// around the text lie outside it, in the box's own colour.
class TextBox : public QPlainTextEdit {
public:
    explicit TextBox(int margin) {
        document()->setDocumentMargin(0);
        setViewportMargins(margin, margin, margin, margin);
        // The margins lie outside the viewport that paints the text, so the box must fill them
        // itself.
        setBackgroundRole(QPalette::Base);
        setAutoFillBackground(true);
    }
};

constexpr int kTextBoxMargin = 4;
// A tab in a text box goes on to the next multiple of this many average characters: the
// columns of a table laid out with tabs line up in any face.
constexpr int kTabStopChars = 10;

}  // namespace

void ItemLayout::addScrollText(const Item& item) {
    auto* box = new TextBox(kTextBoxMargin);
    box->setReadOnly(true);
    box->setFrameShape(QFrame::NoFrame);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    box->setFont(font_);
    QFontMetrics fm(font_);
    // With average characters of 7 pixels the stops are 70 apart: text ending at 45 goes on to 70,
    // and text ending at 75 to 140.
    box->setTabStopDistance(kTabStopChars * fm.averageCharWidth());
    box->setPlainText(boxText(item.text));
    int bar = box->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, box);
    // The box lays its lines out at their exact height, leading included, which may be a
    // fraction of a pixel more than the metrics' whole line spacing: `height` lines of that,
    // no more (a fraction of a pixel less rather than a sliver of one line more).
    QTextLayout probe(QStringLiteral("Xg"), font_);
    probe.beginLayout();
    QTextLine probeLine = probe.createLine();
    probeLine.setLeadingIncluded(true);
    // Far wider than the two letters, so they cannot wrap.
    probeLine.setLineWidth(1.0e6);
    probe.endLayout();
    const qreal lineHeight = std::max<qreal>(probeLine.height(), QFontMetricsF(font_).lineSpacing());
    // Rounded down: 10 lines of 15.27 make 152.7, and the text area is 152 high.
    const int linesHeight = static_cast<int>(std::floor(std::max(1, item.height) * lineHeight));
    box->setFixedSize(std::max(1, item.width) * fm.averageCharWidth() + bar + 2 * kTextBoxMargin,
                      linesHeight + 2 * kTextBoxMargin);
    add(box);
}

void ItemLayout::addImage(const Item& item) {
    const QImage& img = imageResource(item.text);
    if (img.isNull()) return;  // a missing picture leaves no gap and no error
    auto* label = new QLabel();
    label->setPixmap(QPixmap::fromImage(img));
    label->setFixedSize(img.size());
    add(label);
}

void ItemLayout::addGraphics(const Item& item) {
    auto* region = new GraphicsRegion(item.regionWidth, item.regionHeight, background_, nullptr,
                                      GraphicsRegion::Keeps::Steps);
    region->setObjectName(QStringLiteral("graphics"));
    // The callback runs once, here, and its drawing is recorded for later paints. After a failure,
    // further paint callbacks are skipped, so the first exception is the one kept, but the region
    // still takes its place.
    if (item.paint && !failure_) {
        try {
            item.paint(region->paintCanvas());
        } catch (...) {
            failure_ = std::current_exception();
        }
    }
    if (auto onMouse = item.onMouse) {
        region->onPress = [this, onMouse](int x, int y, int button) {
            if (closed_) return;
            // The answer means the same as a button's, and an exception closes the window too.
            if (run([&] { return onMouse(x, y, button); }))
                closeNow();
            else
                refresh();
        };
        regions_.emplace_back(region);
    }
    line_->graphics = true;
    add(region);
}

namespace {

// click() sends the same signal as the mouse, so a key takes the same path through the callback. A
// greyed button is not pressed, and false says so.
bool clickIfEnabled(ItemButton* b) {
    if (!b || !b->isEnabled()) return false;
    b->click();
    return true;
}

}  // namespace

// True only when a button was really clicked; a closed window, an unknown key or a greyed button
// gives false.
bool ItemLayout::pressKey(const std::string& key) {
    if (closed_) return false;
    const int i = buttonForKey(keyButtons_, key);
    if (i < 0) return false;
    return clickIfEnabled(buttons_[static_cast<std::size_t>(i)]);
}

bool ItemLayout::pressEscape() {
    if (closed_) return false;
    const int i = buttonForEscape(keyButtons_);
    if (i < 0) return false;
    return clickIfEnabled(buttons_[static_cast<std::size_t>(i)]);
}

std::string keyName(const QKeyEvent* e) {
    // Tested before the modifiers, so Enter and Escape keep their names even with Ctrl held.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) return "Enter";
    if (e->key() == Qt::Key_Escape) return "Escape";
    // Shift is not in the list, as it is part of typing a character: Shift with a gives "A", while
    // Ctrl with a gives an empty name.
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return {};
    const QString t = e->text();
    // Only one printable ASCII character passes, so the cast to char below loses nothing; "é", at
    // 233, gives an empty name.
    if (t.size() != 1 || t.at(0).unicode() >= 128 || !t.at(0).isPrint()) return {};
    return std::string(1, static_cast<char>(t.at(0).unicode()));
}

// The note uses a font of its own and leaves font_ alone, so later items go on in the font set
// before it.
void ItemLayout::addNote(const Item& item) {
    // A line of its own, centred, in the standard font; what follows starts on a new line.
    finishLine(false);
    startLine();
    line_->centred = true;
    QFont f = standardFont();
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(scale_ * standardPixelSize()))));
    add(new TextRun(toQString(item.text), f, item.hasColour ? toQColor(item.colour) : textColour_));
    finishLine(false);
    startLine();
}

// Only editable fields register here; lists, radio buttons and toggles store their changes as they
// happen.
void ItemLayout::writeBack() {
    for (auto& w : writeBacks_) w();
}

// Brings only read-only fields and buttons with a greyed flag up to date. Editable fields, lists
// and radio buttons keep what they show, even if a callback changed their variables.
void ItemLayout::refresh() {
    for (auto& r : refreshers_) r();
}

}  // namespace tc::qt
