// The todo model derives stable ids from MD5 digests; the digest itself lives in the core.
export { md5 } from '../core/md5';
