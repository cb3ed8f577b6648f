# Sourced by the launcher's picture scripts: make_demo_home HOME_DIR CHECKOUT makes a home
# folder as a user's could look: ~/qorv (a link to the checkout, with its build/bin and
# samples) and the work folder ~/qorv-demo with DUZIVEV.INI, streams/ and temp/. The launcher
# runs in ~/qorv-demo with HOME set to HOME_DIR, so its pictures show ~/... paths only.
make_demo_home() {
  local home=$1 checkout=$2
  mkdir -p "$home/qorv-demo/streams" "$home/qorv-demo/temp"
  ln -sfn "$checkout" "$home/qorv"
  cat > "$home/qorv-demo/DUZIVEV.INI" <<INI
[Programs]
RENCODER=$home/qorv/build/bin/qorv
RDECODER=$home/qorv/build/bin/qorvdec
[Folders]
Str_Folder=$home/qorv-demo/streams
TEMP_Folder=$home/qorv-demo/temp
ERROR_Folder=$home/qorv/build/bin
SOURCE_Folder=$home/qorv/samples
INI
}
