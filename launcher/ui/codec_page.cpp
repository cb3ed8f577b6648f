/*
 * Builds the controls of the codec page from top to bottom: source line, file browser, program
 * paths beside the codec switch, and working folders. It makes only the widgets and their layout;
 * the binding code finds them by object name and connects them to the launcher, so those names are
 * a contract between the two. The small helpers above the constructor keep naming and setup alike
 * for edits and buttons. The page starts out showing the reference codec.
 */
#include "launcher/ui/codec_page.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "launcher/ui/controls.h"
#include "launcher/ui/file_browser.h"
#include "launcher/ui/glyphs.h"
#include "launcher/ui/path_edit.h"
#include "launcher/ui/two_state_switch.h"

namespace qorv::ui {
namespace {

// Captions and masks alternate between the bars, so this holds two choices: programs, then all
// files.
const QString kProgramFilter = "Programs (*.exe)|*.exe|All files (*.*)|*.*";

PathEdit* ProgramEdit(QWidget* parent, const QString& name, const QString& title) {
  auto* edit = new PathEdit(PathEdit::Kind::File, parent);
  edit->setObjectName(name);
  edit->setDialogTitle(title);
  edit->setFilter(kProgramFilter);
  return edit;
}

// Unlike a program edit, a folder edit gets no title or filter of its own here.
PathEdit* FolderEdit(QWidget* parent, const QString& name) {
  auto* edit = new PathEdit(PathEdit::Kind::Folder, parent);
  edit->setObjectName(name);
  return edit;
}

QToolButton* GoButton(QWidget* parent, const QString& name, const QString& hint, Glyph glyph) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setToolTip(hint);
  button->setIcon(GlyphIcon(glyph));
  return button;
}

}  // namespace

CodecPage::CodecPage(QWidget* parent) : QWidget(parent) {
  // Passing this installs the layout on the page, and the widgets get parents that delete them, so
  // none is kept in a member.
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(4, 4, 4, 4);
  page->setSpacing(3);

  auto* sourceRow = new QHBoxLayout;
  sourceRow->addWidget(MakeLabel(this, "Source  File :"));
  sourceRow->addWidget(MakeEdit(this, "SourceLine", "*.sqcif;*.qcif;*.263"), 1);
  sourceRow->addWidget(GoButton(this, "Refresh_But", "Refresh", Glyph::Refresh));
  page->addLayout(sourceRow);

  auto* browser = new FileBrowser(this);
  browser->setObjectName("Browser");
  // The only stretch in the page's column: the browser takes the spare height while the rows
  // around it keep theirs.
  page->addWidget(browser, 1);

  auto* programsRow = new QHBoxLayout;
  auto* modeSwitch = new TwoStateSwitch(this);
  modeSwitch->setObjectName("R_Dax_Switch");
  // The tooltip, the group's caption and the visible pair of edits all describe the reference
  // codec at the start; a different starting mode has to change all three.
  modeSwitch->setToolTip("Reference CODEC is ON");
  programsRow->addWidget(modeSwitch);
  auto* programs = new QGroupBox("  Programs  for Reference CODEC  ", this);
  programs->setObjectName("Programs_Group");
  auto* programGrid = new QGridLayout(programs);
  programGrid->setContentsMargins(4, 2, 4, 2);
  programGrid->setVerticalSpacing(2);
  programGrid->addWidget(MakeLabel(programs, "ENCODER :"), 0, 0);
  programGrid->addWidget(MakeLabel(programs, "DECODER :"), 1, 0);
  programGrid->addWidget(ProgramEdit(programs, "RENCODER_NAME", "Files for Reference ENCODER"), 0, 1);
  programGrid->addWidget(ProgramEdit(programs, "RDECODER_NAME", "Files for Reference DECODER"), 1, 1);
  PathEdit* daxEncoder = ProgramEdit(programs, "ENCODER_NAME", "Files for Dax ENCODER");
  PathEdit* daxDecoder = ProgramEdit(programs, "DECODER_NAME", "Files for Dax DECODER");
  // The Dax edits sit in the same grid cells as the reference ones, (0,1) and (1,1), so only one
  // pair may be visible at a time. A child hidden explicitly stays hidden when the page is shown.
  daxEncoder->hide();
  daxDecoder->hide();
  programGrid->addWidget(daxEncoder, 0, 1);
  programGrid->addWidget(daxDecoder, 1, 1);
  programsRow->addWidget(programs, 1);
  page->addLayout(programsRow);

  auto* folders = new QGroupBox("  Folders  ", this);
  auto* folderGrid = new QGridLayout(folders);
  folderGrid->setContentsMargins(4, 2, 4, 2);
  folderGrid->setVerticalSpacing(2);
  folderGrid->addWidget(MakeLabel(folders, "ERROR exe :"), 0, 0);
  folderGrid->addWidget(FolderEdit(folders, "Error_Folder"), 0, 1);
  folderGrid->addWidget(MakeLabel(folders, "Source   :"), 1, 0);
  folderGrid->addWidget(FolderEdit(folders, "Source_Folder"), 1, 1);
  // Column 2 is used only by the source and output rows, the two folders with a button to jump to
  // them.
  folderGrid->addWidget(GoButton(folders, "SOURCE_GO", "Go to Source folder", Glyph::Go), 1, 2);
  folderGrid->addWidget(MakeLabel(folders, "263 out  :"), 2, 0);
  folderGrid->addWidget(FolderEdit(folders, "Stream_Folder"), 2, 1);
  folderGrid->addWidget(GoButton(folders, "Output_GO", "Go to 263 output folder", Glyph::Go), 2, 2);
  folderGrid->addWidget(MakeLabel(folders, "Temp  :"), 3, 0);
  folderGrid->addWidget(FolderEdit(folders, "TEMP_Folder"), 3, 1);
  page->addWidget(folders);
}

}  // namespace qorv::ui
