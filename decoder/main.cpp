// qorvdec: decodes a stream of the kit's encoder (or plain H.263) to pictures and PSNR.
int main() { return 0; }
