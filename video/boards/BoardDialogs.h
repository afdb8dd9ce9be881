// The boards' input dialogs, shown by the GUI layer when it installs the hook
// (the IV-400's channel dialog, the Picolo boards' channel, standard and
// colour dialog). The result is the dialog's modal result, 0 without one.
#pragma once

class TVideo;

enum tagBoardDialog { bdIV400Source, bdPicolo };
using TBoardDialogHook = int (*)(TVideo &driver, tagBoardDialog dialog);
extern TBoardDialogHook BoardDialogHook;

int ShowBoardDialog(TVideo &driver, tagBoardDialog dialog);
